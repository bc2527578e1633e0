// The program as it is installed: its files under ../share/driftblock, statistics in the per-user
// data folder, the whole tree movable to another prefix.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/game_harness.h"
#include "tests/support/program_runner.h"

namespace drift::testing {
namespace {

namespace fs = std::filesystem;

// Runs an installed copy of the program and judges it by what it leaves behind: exit status,
// captured output, trace and statistics files. The fixture lays out a fresh tree with a script of
// touches, play() makes one headless attempt from the prefix it is given, and the tests read the
// results back. The data folder lies beside the installed tree, not inside it, so attempts made
// from different prefixes add up in the same files.
std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

class InstalledTree : public ::testing::Test {
protected:
    void SetUp() override {
        top_ = freshDir("tree");
        installGameCopy(top_ / "usr");
        std::ofstream(top_ / "play.input") << "# PLAY, then the block falls into the bottom wall\n500 tap 100 174\n";
    }

    // One headless attempt by the installed program, with the per-user data folder inside the test's own.
    ProgramResult play(const fs::path& prefix, const std::string& label) {
        // The label names the trace and output files, so a second run in one test does not
        // overwrite the first one's.
        return runCommand((prefix / "bin" / "driftblock").string(),
                          {"--headless", "--until", "7000", "--input", (top_ / "play.input").string(), "--trace",
                           (top_ / (label + ".jsonl")).string()},
                          (top_ / (label + ".out")).string(),
                          {"DRIFTBLOCK_ROOT=", "XDG_DATA_HOME=" + (top_ / "data").string()});
    }

    fs::path top_;
};

TEST_F(InstalledTree, RunsFromItsPrefixAndAfterBeingMoved) {
    const fs::path data = top_ / "data" / "driftblock";
    // Statistics an earlier version left in the doubled folder.
    fs::create_directories(data / "driftblock");
    // Six attempts on record and the one played next make the 7 expected below.
    std::ofstream(data / "driftblock" / "totalAttempt.txt") << "6";
    std::ofstream(data / "driftblock" / "bestPercent.txt") << "12";

    ProgramResult first = play(top_ / "usr", "first");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(firstLine(data / "totalAttempt.txt"), "7") << "the old statistics carry on";
    EXPECT_EQ(firstLine(data / "bestPercent.txt"), "12");
    EXPECT_FALSE(fs::exists(data / "driftblock"));
    // The trace has to show a death too, so that the new count stands for an attempt really played
    // to its end.
    bool died = false;
    for (const nlohmann::json& event : readTrace((top_ / "first.jsonl").string()))
        died = died || event["ev"] == "death";
    EXPECT_TRUE(died);

    fs::create_directories(top_ / "opt");
    // Only the program moves; the statistics stay where they are, so the count goes on from 7 to
    // 8.
    fs::rename(top_ / "usr", top_ / "opt" / "elsewhere");
    ProgramResult moved = play(top_ / "opt" / "elsewhere", "moved");
    ASSERT_EQ(moved.status, 0) << moved.output;
    EXPECT_EQ(firstLine(data / "totalAttempt.txt"), "8");
}

TEST_F(InstalledTree, WithoutItsFilesTheProgramSaysWhereItLooked) {
    fs::remove_all(top_ / "usr" / "share");
    ProgramResult run = play(top_ / "usr", "bare");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find((top_ / "usr" / "share" / "driftblock").string()), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("DRIFTBLOCK_ROOT"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace drift::testing
