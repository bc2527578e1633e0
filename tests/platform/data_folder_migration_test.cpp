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

TEST(DataFolderMove, ANameInBothFoldersKeepsBothCopiesAndTheMarker) {
    const fs::path dir = freshDir();
    const fs::path old = dir / doubledFolderName;
    put(old, oldStatistics);
    // A move under way (its marker written) finds a file of the same name in the new place.
    put(dir, {{folderMoveMarkerName, ""}, {"bestPercent.txt", "90"}});
    const DataFolderMove move = moveDoubledDataFolder(dir.string());
    EXPECT_EQ(move.kept, (std::vector<std::string>{"bestPercent.txt"}));
    EXPECT_TRUE(move.split);
    EXPECT_NE(move.error.find("both hold bestPercent.txt"), std::string::npos) << move.error;
    EXPECT_EQ(filesIn(old), (Files{{"bestPercent.txt", "87"}}));
    Files expected = oldStatistics;
    expected["bestPercent.txt"] = "90";
    // The marker stays: the move is not finished, and no later start may take the new folder's
    // files as the whole of the statistics.
    expected[folderMoveMarkerName] = "";
    EXPECT_EQ(filesIn(dir), expected);
}

// A rename that fails (another file system, an I/O error) at the first entry, at a later one, and
// when the move goes on after an interrupted start: nothing is ever left in two places, the marker
// goes only once everything has moved, and a start that could not move says where its values are.
TEST(DataFolderMove, AFailedRenameNeverStrandsAFile) {
    struct FailCase {
        const char* what;
        const char* failing;  // the entry whose rename fails
        bool resumed;         // a start before this one moved the first entry and was stopped
        bool useOld;          // everything is back in the old folder
    };
    // Entries move in name order: bestPercent, savedSound, totalAttempt, totalBlindAttempt.
    const FailCase cases[] = {
        {"the first entry", "bestPercent.txt", false, true},
        {"a later entry: the ones moved go back", "totalAttempt.txt", false, true},
        {"a move under way: what the earlier start moved goes back too", "savedSound.txt", true, true},
    };
    int i = 0;
    for (const FailCase& c : cases) {
        const fs::path dir = freshDir(std::to_string(i++));
        const fs::path old = dir / doubledFolderName;
        put(old, oldStatistics);
        if (c.resumed) {
            int steps = 0;
            EXPECT_THROW(moveDoubledDataFolder(dir.string(),
                                               [&] {
                                                   if (++steps == 2) throw Interrupted{};
                                               }),
                         Interrupted);
        }
        const std::string failing = c.failing;
        const DataFolderMove move =
            moveDoubledDataFolder(dir.string(), {}, [&](const std::string& name) { return name == failing; });
        EXPECT_NE(move.error.find("cannot move " + (old / failing).string()), std::string::npos) << c.what;
        EXPECT_EQ(move.useOldFolder, c.useOld) << c.what;
        EXPECT_EQ(move.split, !c.useOld) << c.what;
        Files anywhere = filesIn(old);
        for (const auto& [name, text] : filesIn(dir)) {
            if (name == folderMoveMarkerName) continue;
            EXPECT_TRUE(anywhere.emplace(name, text).second) << name << " is in both folders: " << c.what;
        }
        EXPECT_EQ(anywhere, oldStatistics) << c.what;
        if (c.useOld) {
            EXPECT_EQ(filesIn(old), oldStatistics) << c.what;
            EXPECT_FALSE(fs::exists(dir / folderMoveMarkerName)) << c.what;
        } else {
            EXPECT_TRUE(fs::exists(dir / folderMoveMarkerName)) << c.what;
        }
        // The next start, whose renames work, finishes the move.
        const DataFolderMove again = moveDoubledDataFolder(dir.string());
        EXPECT_EQ(again.error, "") << c.what;
        EXPECT_EQ(filesIn(dir), oldStatistics) << c.what;
        EXPECT_FALSE(fs::exists(old)) << c.what;
    }
}

}  // namespace
}  // namespace drift
