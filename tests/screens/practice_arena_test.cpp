// The practice arena: every hazard sends the block gliding home, nothing is counted or written,
// and the block can be steered again after every glide.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/physics.h"
#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

struct HazardCase {
    const char* hazard;
    float x, y;
    const char* flash;  // the flash image shown, or null
};

class PracticeGlide : public ::testing::TestWithParam<HazardCase> {};

TEST_P(PracticeGlide, SendsTheBlockBackToItsStartWithoutLeavingOrWriting) {
    const HazardCase& c = GetParam();
    GameHarness h;
    ASSERT_TRUE(h.game().director().gotoScene(Route::Practice));
    ASSERT_TRUE(h.runUntilScene("howTo"));
    const size_t writesBefore = h.trace("write").size();
    Physics& physics = h.game().physics();
    DisplayObject& block = *h.object("greenBlock");
    physics.moveTo(block, c.x, c.y);
    h.frames(1);

    EXPECT_EQ(h.trace("sound").size(), 1u) << "the explosion, with sound on";
    if (c.flash) {
        EXPECT_TRUE(h.object(c.flash)->visible);
        h.frames(1);
        EXPECT_FALSE(h.object("spikeWall3")->visible) << "both flashes are hidden 10 ms later";
        EXPECT_FALSE(h.object("spikeWall4")->visible);
    } else {
        EXPECT_FALSE(h.object("spikeWall3")->visible);
        EXPECT_FALSE(h.object("spikeWall4")->visible);
    }
    // Half way the block is between the hazard and its start, and never far from that line.
    h.frames(7);
    EXPECT_LT(std::hypot(block.x - 240, block.y - 240), std::hypot(c.x - 240, c.y - 240));
    h.frames(9);
    // It ends its glide on (240, 240) and gravity takes over again from there.
    EXPECT_NEAR(block.x, 240, 1.5);
    EXPECT_NEAR(block.y, 240, 3);
    EXPECT_TRUE(physics.hasBody(block));
    EXPECT_FALSE(physics.isSensor(block));

    // Steerable again: a move right pushes it.
    h.frames(15);
    h.tap(458, 80);
    h.frames(1);
    EXPECT_GT(physics.velocity(block).x, 50);
    h.frames(30);
    EXPECT_EQ(h.currentScene(), "howTo");
    EXPECT_EQ(h.trace("write").size(), writesBefore) << "the practice arena writes nothing";
    EXPECT_EQ(h.trace("death").size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryHazard, PracticeGlide,
    ::testing::Values(HazardCase{"bottomWall", 240, 330, "spikeWall3"}, HazardCase{"topWall", 240, -5, "spikeWall4"},
                      HazardCase{"spike", 240, 95, nullptr}, HazardCase{"sideSpike", 82, 175, nullptr},
                      HazardCase{"killerBlock", 240, 180, nullptr}),
    [](const ::testing::TestParamInfo<HazardCase>& info) { return std::string(info.param.hazard); });

TEST(PracticeArena, TheControlsPushAsInTheLevelAndTheMenuButtonActsOnTheFingerComingDown) {
    GameHarness h;
    ASSERT_TRUE(h.game().director().gotoScene(Route::Practice));
    ASSERT_TRUE(h.runUntilScene("howTo"));
    h.frames(20);  // settled on the long platform
    Physics& physics = h.game().physics();
    DisplayObject& block = *h.object("greenBlock");
    EXPECT_NEAR(block.y, 242.5, 1.5);
    h.down(458, 240);  // jump right
    h.frames(1);
    EXPECT_LT(physics.velocity(block).y, -300);
    EXPECT_GT(physics.velocity(block).x, 50);
    EXPECT_GT(physics.angularVelocity(block), 0) << "a jump right turns the block clockwise";
    h.move(458, 80);  // sliding onto another panel gives nothing
    h.up(458, 80);
    auto sounds = h.trace("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["name"], "jumpSound");

    h.down(240, 60);
    EXPECT_TRUE(h.game().director().changing()) << "any-touch: the change starts before the finger lifts";
    for (int i = 0; i < 20; ++i) h.move(240, 60);
    h.up(240, 60);
    ASSERT_TRUE(h.runUntilScene("menu"));
    int toMenu = 0;
    for (auto& e : h.trace("goto"))
        if (e["scene"] == "menu") ++toMenu;
    EXPECT_EQ(toMenu, 2) << "start-up, and one from the practice arena";
}

}  // namespace
}  // namespace drift::testing
