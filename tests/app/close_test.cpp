// Closing the program mid-level (the window's close, Alt+F4, SIGTERM): the level is left first,
// with the same statistics writes as leaving it by the back button, and then the run ends.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

const std::string replayFile = std::string(DRIFTBLOCK_SOURCE_DIR) + "/tests/replays/normal.input";

// Plays the normal replay until its percentage has passed minPercent; returns the percentage.
int playUntilPercent(GameHarness& h, int minPercent) {
    h.game().script(readInputScript(replayFile));
    int percent = 0;
    while (percent <= minPercent && h.game().nowMs() < 60000) {
        h.frames(1);
        const std::optional<std::string> current = h.file("currentPercent.txt");
        if (current) percent = std::stoi(*current);
    }
    return percent;
}

TEST(Close, InALevelAddsTheAttemptsPercentageBeforeQuitting) {
    GameHarness h;
    h.writeFile("totalPercent.txt", "30");
    h.writeFile("totalAttempt.txt", "1");
    h.writeFile("bestPercent.txt", "5");
    const int percent = playUntilPercent(h, 9);
    ASSERT_GT(percent, 9);
    ASSERT_EQ(h.currentScene(), "level1");
    h.game().close();
    EXPECT_EQ(h.game().run(), 0);
    EXPECT_EQ(h.file("totalPercent.txt"), std::to_string(30 + percent));
    EXPECT_EQ(h.file("bestPercent.txt"), std::to_string(percent));
    EXPECT_EQ(h.file("totalAttempt.txt"), "2");
    const auto trace = h.trace();
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace.back()["ev"], "quit");
    // The level was left (its hideBefore, then its removal) before the run ended.
    bool left = false;
    for (const auto& e : trace)
        if (e["ev"] == "scene" && e["scene"] == "level1" && e["step"] == "hideBefore") left = true;
    EXPECT_TRUE(left);
}

// The writes on closing are those of the back button at the same moment of the same play.
TEST(Close, WritesWhatTheBackButtonWrites) {
    GameHarness closed;
    const int percent = playUntilPercent(closed, 5);
    ASSERT_GT(percent, 5);
    const int64_t at = closed.game().nowMs();
    closed.game().close();
    EXPECT_EQ(closed.game().run(), 0);

    GameHarness left;
    left.game().script(readInputScript(replayFile));
    while (left.game().nowMs() < at) left.frames(1);
    left.game().director().gotoScene(Route::Menu);
    ASSERT_TRUE(left.runUntilScene("menu"));
    for (const char* file :
         {"currentAttempt.txt", "totalAttempt.txt", "currentPercent.txt", "bestPercent.txt", "totalPercent.txt"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(closed.file(file), left.file(file));
    }
}

// Quitting elsewhere leaves nothing more written, and a second close does not leave twice.
TEST(Close, OnTheMenuWritesNothingAndLeavesOnce) {
    GameHarness h;
    h.frames(3);
    const size_t writes = h.trace("write").size();
    h.game().close();
    h.game().close();
    EXPECT_EQ(h.game().run(), 0);
    EXPECT_EQ(h.trace("write").size(), writes);
    int hides = 0;
    for (const auto& e : h.trace("scene")) hides += e["step"] == "hideBefore";
    EXPECT_EQ(hides, 1);
}

}  // namespace
}  // namespace drift::testing
