// The window's frame log as a user reads it: one line per frame after a header, frame starts in
// order, and a menu that sits still drawn only when it changes (the frames it sleeps through run
// one after another when it wakes, undrawn, so there are as many as ever).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_harness.h"
#include "tests/support/program_runner.h"

namespace drift::testing {
namespace {

struct FrameLine {
    double startMs, workMs, presentMs;
    int shown;
};

std::vector<FrameLine> readFrameLog(const std::string& path, std::string& header) {
    std::ifstream in(path);
    std::vector<FrameLine> lines;
    std::getline(in, header);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        FrameLine f{};
        EXPECT_TRUE(words >> f.startMs >> f.workMs >> f.presentMs >> f.shown) << line;
        lines.push_back(f);
    }
    return lines;
}

TEST(FrameLog, OneLinePerWindowFrameAndAStillMenuIsNotDrawnAgain) {
    const std::string dir = freshDir("frames");
    const std::string log = dir + "/frames.log";
    // A window on SDL's dummy video driver: the menu for one second of frames.
    const ProgramResult run = runProgram({"--data-dir", dir + "/data", "--until", "1000", "--frame-log", log},
                                         dir + "/output.txt", {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(run.status, 0) << run.output;
    std::string header;
    const std::vector<FrameLine> frames = readFrameLog(log, header);
    EXPECT_EQ(header.rfind('#', 0), 0u) << header;
    ASSERT_EQ(frames.size(), 30u);
    EXPECT_EQ(frames[0].startMs, 0);
    EXPECT_EQ(frames[0].shown, 1);
    int shown = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_GE(frames[i].workMs, 0) << i;
        EXPECT_GE(frames[i].presentMs, 0) << i;
        EXPECT_TRUE(frames[i].shown == 0 || frames[i].shown == 1) << i;
        if (i > 0) {
            EXPECT_GE(frames[i].startMs, frames[i - 1].startMs) << i;
        }
        shown += frames[i].shown;
    }
    // The menu shows its first picture, then only what changes on it (the banner coming up).
    EXPECT_LT(shown, 5);
    // Paced at 30 frames a second: 29 periods from the first start to the last.
    EXPECT_GT(frames.back().startMs, 29 * 1000.0 / 30 - 50);
}

}  // namespace
}  // namespace drift::testing
