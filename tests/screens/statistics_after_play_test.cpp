// The statistics screens after attempts that were really played: deaths with and without
// progress, a completion, and the next attempt after it, in each mode.
#include <gtest/gtest.h>

#include "runtime/physics.h"
#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

// Plays real attempts through the harness, by carrying objects into collisions, and then reads the
// statistics screen of the same mode. A fixture parameter supplies the scene and object names, so
// one test body serves both modes. Attempts build on one another within one game, so the expected
// figures depend on the order of the plays.
struct ModeNames {
    const char* level;
    const char* fail;
    const char* celebration;
    const char* stats;
    const char* otherStats;
    // Names of the value objects in row order; the expected lists in the test are compared
    // position by position with the texts read through these names.
    std::vector<std::string> values;
};

const ModeNames normalMode{
    "level1",
    "fail",
    "100Percent",
    "stats",
    "blindStats",
    {"currentAttempt1", "totalAttempt1", "bestPercent1", "averagePercent1", "hundredPercent1", "firstAttempt1"}};
const ModeNames blindMode{"blindLevel",
                          "blindFail",
                          "blind100Percent",
                          "blindStats",
                          "stats",
                          {"currentBlindAttempt1", "totalBlindAttempt1", "bestBlindPercent1", "averageBlindPercent1",
                           "hundredBlindPercent1", "firstBlindAttempt1"}};

class StatisticsAfterPlay : public ::testing::TestWithParam<const ModeNames*> {
protected:
    void enterLevel() {
        ASSERT_TRUE(h.game().director().gotoScene(routeNamed(GetParam()->level)));
        ASSERT_TRUE(h.runUntilScene(GetParam()->level));
    }
    void carry(const char* name, float x, float y) { h.game().physics().moveTo(*h.object(name), x, y); }
    // A death after `steps` progress steps: that many even platforms of the opening batch are
    // carried into the bottom wall, then the block.
    void dieAfter(int steps) {
        enterLevel();
        const char* evens[] = {"blueWall2", "blueWall6", "blueWall8"};
        // At most 3 steps, since evens holds three names. One frame runs after each move, before
        // the next platform or the block is carried.
        for (int i = 0; i < steps; ++i) {
            carry(evens[i], 200, 340);
            h.frames(1);
        }
        carry("greenBlock", 240, 340);
        ASSERT_TRUE(h.runUntilScene(GetParam()->fail));
    }
    void complete() {
        enterLevel();
        DisplayObject& line = *h.object("finishLine");
        // The line is woken and activated before it is carried to the height the block has at that
        // moment.
        h.game().physics().setAwake(line, true);
        h.game().physics().setActive(line, true);
        carry("finishLine", 240, h.object("greenBlock")->y);
        ASSERT_TRUE(h.runUntilScene(GetParam()->celebration));
    }
    std::vector<std::string> shown() {
        // EXPECT rather than ASSERT, because a fatal assertion cannot stand in a function that
        // returns a value.
        EXPECT_TRUE(h.game().director().gotoScene(routeNamed(GetParam()->stats)));
        EXPECT_TRUE(h.runUntilScene(GetParam()->stats));
        std::vector<std::string> texts;
        for (const std::string& name : GetParam()->values) texts.push_back(h.object(name)->text());
        return texts;
    }

    GameHarness h;
};

TEST_P(StatisticsAfterPlay, ShowTheFiguresOfThePlayedAttempts) {
    EXPECT_EQ(shown(), (std::vector<std::string>{"0", "0", "0%", "0.00%", "0", "0"})) << "a fresh installation";
    dieAfter(2);
    dieAfter(0);
    // Two deaths at 2% and 0% give a sum of 2 over 2 attempts, so 1.00%.
    EXPECT_EQ(shown(), (std::vector<std::string>{"2", "2", "2%", "1.00%", "0", "0"}));
    complete();  // the third attempt since the start
    // The sum is now 2 + 0 + 100 = 102 over 3 attempts, so 34.00%; the current count is back at 0.
    EXPECT_EQ(shown(), (std::vector<std::string>{"0", "3", "100%", "34.00%", "1", "3"}));
    dieAfter(1);  // the first attempt after the completion
    EXPECT_EQ(h.object("percent")->text(), "You completed 1% of the level!");
    EXPECT_EQ(h.object("attemptNumber")->text(), "This was attempt #1");
    const std::vector<std::string> figures = shown();
    // 103 over 4 attempts gives 25.75%. The last row keeps 3, as this attempt was no completion.
    EXPECT_EQ(figures, (std::vector<std::string>{"1", "4", "100%", "25.75%", "1", "3"}));

    // The other mode's screen shows nothing of this.
    ASSERT_TRUE(h.game().director().gotoScene(routeNamed(GetParam()->otherStats)));
    ASSERT_TRUE(h.runUntilScene(GetParam()->otherStats));
    ASSERT_TRUE(h.game().director().gotoScene(routeNamed(GetParam()->stats)));
    ASSERT_TRUE(h.runUntilScene(GetParam()->stats));
    std::vector<std::string> again;
    for (const std::string& name : GetParam()->values) again.push_back(h.object(name)->text());
    // Entering the screen a second time without a play in between must leave the six texts as they
    // were.
    EXPECT_EQ(again, figures);
}

INSTANTIATE_TEST_SUITE_P(BothModes, StatisticsAfterPlay, ::testing::Values(&normalMode, &blindMode),
                         [](const ::testing::TestParamInfo<const ModeNames*>& info) {
                             return std::string(info.param->level);
                         });

}  // namespace
}  // namespace drift::testing
