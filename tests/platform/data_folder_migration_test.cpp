// Moving the statistics of earlier versions out of the doubled data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/data_folder_migration.h"
#include "tests/support/test_files.h"

namespace drift {
namespace {

namespace fs = std::filesystem;
using drift::testing::freshDir;
using Files = std::map<std::string, std::string>;

void put(const fs::path& dir, const Files& files) {
    fs::create_directories(dir);
    for (const auto& [name, text] : files) std::ofstream(dir / name, std::ios::binary) << text;
}

// The regular files of dir with their contents; nothing for a missing dir.
Files filesIn(const fs::path& dir) {
    Files files;
    if (!fs::is_directory(dir)) return files;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        files[e.path().filename().string()] = text.str();
    }
    return files;
}

const Files oldStatistics = {
    {"totalAttempt.txt", "41"}, {"bestPercent.txt", "87"}, {"savedSound.txt", "0"}, {"totalBlindAttempt.txt", "3"}};

struct Case {
    const char* what;
    Files before;    // in the data folder itself
    bool oldFolder;  // whether <data>/driftblock/ holds oldStatistics
    Files after;     // expected in the data folder
    bool oldFolderStays;
};

TEST(DataFolderMove, MovesOnlyWhenTheDataFolderHoldsNothingOfItsOwn) {
    const Case cases[] = {
        {"the first start after an update", {}, true, oldStatistics, false},
        {"a fresh installation", {}, false, {}, false},
        {"statistics already in the new place", {{"totalAttempt.txt", "2"}}, true, {{"totalAttempt.txt", "2"}}, true},
        {"only a settings file of the player's own",
         {{"adSettings.json", "{}"}},
         true,
         {{"adSettings.json", "{}"}},
         true},
    };
    int i = 0;
    for (const Case& c : cases) {
        const fs::path dir = freshDir(std::to_string(i++));
        put(dir, c.before);
        if (c.oldFolder) put(dir / doubledFolderName, oldStatistics);
        const DataFolderMove move = moveDoubledDataFolder(dir.string());
        EXPECT_EQ(move.error, "") << c.what;
        EXPECT_EQ(filesIn(dir), c.after) << c.what;
        EXPECT_EQ(fs::exists(dir / doubledFolderName), c.oldFolderStays) << c.what;
        if (c.oldFolderStays) {
            EXPECT_EQ(filesIn(dir / doubledFolderName), oldStatistics) << c.what;
        }
        EXPECT_EQ(move.moved.size(), c.oldFolder && !c.oldFolderStays ? oldStatistics.size() : 0u) << c.what;
    }
}

struct Interrupted {};

// The move is stopped after each of its steps in turn (the marker, each of the four files, the
// old folder's removal). At every stop each file is whole in one of the two folders, and the next
// start finishes the move.
TEST(DataFolderMove, AnInterruptedMoveLosesNothingAndTheNextStartFinishesIt) {
    const int steps = 1 + static_cast<int>(oldStatistics.size()) + 1;
    for (int stopAfter = 1; stopAfter <= steps; ++stopAfter) {
        const fs::path dir = freshDir(std::to_string(stopAfter));
        const fs::path old = dir / doubledFolderName;
        put(old, oldStatistics);
        int done = 0;
        EXPECT_THROW(moveDoubledDataFolder(dir.string(),
                                           [&] {
                                               if (++done == stopAfter) throw Interrupted{};
                                           }),
                     Interrupted);

        Files anywhere = filesIn(old);
        for (const auto& [name, text] : filesIn(dir)) {
            if (name == folderMoveMarkerName) continue;
            EXPECT_TRUE(anywhere.emplace(name, text).second) << name << " is in both folders, stop " << stopAfter;
        }
        EXPECT_EQ(anywhere, oldStatistics) << "stop " << stopAfter;

        const DataFolderMove again = moveDoubledDataFolder(dir.string());
        EXPECT_EQ(again.error, "");
        EXPECT_EQ(filesIn(dir), oldStatistics) << "stop " << stopAfter;
        EXPECT_FALSE(fs::exists(old)) << "stop " << stopAfter;
        EXPECT_FALSE(fs::exists(dir / folderMoveMarkerName)) << "stop " << stopAfter;
    }
}

TEST(DataFolderMove, ANameInBothFoldersKeepsBothCopies) {
    const fs::path dir = freshDir();
    const fs::path old = dir / doubledFolderName;
    put(old, oldStatistics);
    // A move under way (its marker written) finds a file of the same name already moved.
    put(dir, {{folderMoveMarkerName, ""}, {"bestPercent.txt", "90"}});
    const DataFolderMove move = moveDoubledDataFolder(dir.string());
    EXPECT_EQ(move.kept, (std::vector<std::string>{"bestPercent.txt"}));
    EXPECT_EQ(filesIn(old), (Files{{"bestPercent.txt", "87"}}));
    Files expected = oldStatistics;
    expected["bestPercent.txt"] = "90";
    EXPECT_EQ(filesIn(dir), expected);
}

}  // namespace
}  // namespace drift
