// Where the program looks for its own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/user_paths.h"
#include "tests/support/test_files.h"

namespace drift {
namespace {

namespace fs = std::filesystem;
using drift::testing::freshDir;

// What marks a folder as the game's in these tests: a folder and a file inside another folder.
const std::vector<std::string> markers = {"pictures", "data/first.json"};

// Creates both entries of `markers` under `root`. `create_directories` makes missing parents and
// accepts folders that already exist, so `bin` can be filled after it was created.
void makeGameFiles(const fs::path& root) {
    fs::create_directories(root / "pictures");
    fs::create_directories(root / "data");
    std::ofstream(root / "data" / "first.json") << "[]";
}

TEST(GameRoot, IsFoundNextToTheProgramThenInItsShareFoldersThenInTheNamedSourceFolder) {
    const fs::path top = freshDir();
    const fs::path bin = top / "prefix" / "bin";
    const fs::path share = top / "prefix" / "share" / "driftblock";
    const fs::path games = top / "prefix" / "share" / "games" / "driftblock";
    const fs::path source = top / "source";
    fs::create_directories(bin);
    // The path is written with a line end, which must not become part of the folder found: the
    // first step compares with the bare path.
    std::ofstream(bin / sourceRootFileName) << source.string() << "\n";

    struct Step {
        const char* what;
        fs::path add;  // the folder given the game's files before looking
        fs::path expected;
    };
    // The order matters. Files from earlier steps stay in place, so the steps run from the least
    // to the most preferred folder, and each hit shows that the new folder wins over those filled
    // before it.
    const Step steps[] = {
        {"only the source folder named by a build tree", source, source},
        {"a tree laid out as Debian lays out games", games, games},
        {"an installed tree", share, share},
        {"everything next to the program", bin, bin},
    };
    for (const Step& s : steps) {
        makeGameFiles(s.add);
        // The program's folder is passed with a trailing slash, yet the result is expected without
        // one.
        EXPECT_EQ(findGameRoot(markers, "", bin.string() + "/").dir, s.expected.string()) << s.what;
    }
    // All four folders hold the files by now, but only the first one searched is listed.
    const GameRoot all = findGameRoot(markers, "", bin.string());
    EXPECT_EQ(all.looked, (std::vector<std::string>{bin.string()})) << "the search stops at the first hit";
}

TEST(GameRoot, NothingFoundNamesEveryPlaceLookedAt) {
    const fs::path top = freshDir();
    const fs::path bin = top / "bin";
    fs::create_directories(bin);
    // A folder with only some of the marks is not the game's.
    fs::create_directories(top / "share" / "driftblock" / "pictures");
    const GameRoot none = findGameRoot(markers, "", bin.string() + "/");
    EXPECT_EQ(none.dir, "");
    // The places appear in search order. No source folder is listed because this test writes no
    // file naming one.
    EXPECT_EQ(none.looked, (std::vector<std::string>{bin.string(), (top / "share" / "driftblock").string(),
                                                     (top / "share" / "games" / "driftblock").string()}));
}

TEST(GameRoot, TheOverrideIsTakenAsItIs) {
    const fs::path top = freshDir();
    makeGameFiles(top / "bin");
    // The named folder does not exist and `bin` has every marker, so a check of the override or a
    // fallback to the search would show up here.
    EXPECT_EQ(findGameRoot(markers, "/nowhere/at/all", (top / "bin").string()).dir, "/nowhere/at/all");
}

}  // namespace
}  // namespace drift
