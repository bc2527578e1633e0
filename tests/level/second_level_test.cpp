// A level of its own, played headless from its folder alone: eight records of three kinds of its
// own, two triggers, a lift, a hidden object, its own finish line and player start. Nothing in the
// game knows it; the game is only pointed at the folder.
#include <gtest/gtest.h>

#include "runtime/physics.h"
#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

// Each test plays the fixture level through GameHarness: it enters a scene, moves objects to where
// a contact should happen, runs frames, and reads the result from the objects, the physics, the
// trace and the saved files. The scene has to be entered before objects are looked up. Moving an
// object is only the setup; the tests run a frame before they expect its effects.
const std::string smallLevel = std::string(DRIFTBLOCK_SOURCE_DIR) + "/tests/level/fixtures/small_level";

constexpr float bottomWallY = 340;  // inside the bottom spike wall (y 310 to 410)
constexpr float topWallY = -20;     // inside the top spike wall (y -90 to 10)

class SmallLevel : public ::testing::Test {
protected:
    // The ASSERT macros need a function returning void, and a failed one ends this helper, not the
    // calling test.
    void enter(const std::string& scene = "level1") {
        ASSERT_TRUE(h.started());
        ASSERT_TRUE(h.game().director().gotoScene(routeNamed(scene)));
        ASSERT_TRUE(h.runUntilScene(scene));
    }
    Physics& physics() { return h.game().physics(); }
    // For objects that must exist. Tests that ask whether a name exists at all call h.object and
    // compare with null.
    DisplayObject& object(const std::string& name) {
        DisplayObject* o = h.object(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    void carry(const std::string& name, float x, float y) { physics().moveTo(object(name), x, y); }
    /// Moves the object onto the player block, wherever the block is now.
    void carryToBlock(const std::string& name) {
        const DisplayObject& block = object("greenBlock");
        carry(name, block.x, block.y);
    }
    // Without a field it counts all events of that name, otherwise those whose field equals value.
    int count(const std::string& ev, const std::string& field = "", const std::string& value = "") {
        int n = 0;
        for (auto& e : h.trace(ev))
            if (field.empty() || e[field] == value) ++n;
        return n;
    }

    // GoogleTest builds a new fixture for each test, so each has a harness of its own.
    GameHarness h{"", smallLevel};
};

TEST_F(SmallLevel, IsBuiltFromItsOwnRecordsKindsAndPlaces) {
    enter();
    for (const char* name : {"ledge", "thorn", "switch", "lift", "riser", "ball", "thorn2", "ghost"})
        EXPECT_NE(h.object(name), nullptr) << name;
    EXPECT_EQ(h.object("blueWall"), nullptr) << "nothing of the shipped level";
    EXPECT_FLOAT_EQ(object("greenBlock").x, 240);
    EXPECT_EQ(object("ledge").imageFile, "blueWall.png");
    EXPECT_EQ(object("ball").imageFile, "blueCircle.png");
    // Masses follow the kinds' densities: 300 for a slab, 50 for a ball (30 units a metre).
    EXPECT_NEAR(physics().mass(object("ledge")), 300.0 * 100 * 25 / 900, 0.01);
    // The radius is 30 units, so the scale cancels out: 50 × π × 900 / 900 is about 157.08. The
    // 100 by 25 ledge above comes to about 833.33.
    EXPECT_NEAR(physics().mass(object("ball")), 50.0 * 3.14159265 * 30 * 30 / 900, 0.05);
    EXPECT_TRUE(physics().isSensor(object("thorn")));
    EXPECT_FALSE(physics().isActive(object("thorn2"))) << "a waiting hazard is inactive";
    EXPECT_FALSE(physics().isAwake(object("riser")));
}

// Checks a two-frame sequence for both triggers: the first frame swallows the trigger and reveals
// its batch, the second arms what must not be active at once.
TEST_F(SmallLevel, ItsTriggersRevealTheirBatchesAndItsLastOneBringsTheFinish) {
    enter();
    carry("ledge", 240, bottomWallY);
    h.frames(1);
    EXPECT_EQ(count("reveal", "trigger", "ledge"), 1);
    EXPECT_EQ(count("swallow", "object", "ledge"), 1);
    EXPECT_EQ(h.object("completion")->text(), "1%") << "the ledge is a progress step";
    EXPECT_TRUE(physics().isAwake(object("riser")));
    EXPECT_FALSE(physics().isSensor(object("riser")));
    EXPECT_TRUE(object("riser").visible);
    // Still inactive in the frame of the reveal; the arm event of the next frame activates it.
    EXPECT_FALSE(physics().isActive(object("thorn2")));
    h.frames(1);
    EXPECT_EQ(count("arm", "trigger", "ledge"), 1);
    EXPECT_TRUE(physics().isActive(object("thorn2")));

    carry("riser", 200, topWallY);
    h.frames(1);
    EXPECT_EQ(count("reveal", "trigger", "riser"), 1);
    EXPECT_EQ(count("swallow", "object", "riser"), 1);
    EXPECT_TRUE(physics().isAwake(object("ghost")));
    EXPECT_FALSE(object("ghost").visible) << "the hidden role is never drawn";
    EXPECT_TRUE(object("finishLine").visible);
    // The finish line is already visible, but its body becomes active only in this frame, so it is
    // carried to the block afterwards.
    h.frames(1);
    EXPECT_TRUE(physics().isActive(object("finishLine")));

    // Ledge and riser have each counted as a step; completing the level then replaces this 2 with
    // 100.
    EXPECT_EQ(h.file("currentPercent.txt"), "2");
    carryToBlock("finishLine");
    h.frames(1);
    EXPECT_EQ(count("finish"), 1);
    EXPECT_TRUE(h.runUntilScene("100Percent")) << "the level's exit for a completion";
    EXPECT_EQ(h.file("currentPercent.txt"), "100") << "a completion records 100";
}

TEST_F(SmallLevel, ItsLiftRisesAtItsOwnScaleAndIsSwallowedAtTheSpecialSensor) {
    enter();
    DisplayObject& lift = object("lift");
    EXPECT_FLOAT_EQ(physics().gravityScale(lift), 0.05f);
    // Touching the switch turns the scale from 0.05 to -0.2, and a negative scale makes the lift
    // rise.
    carryToBlock("switch");
    h.frames(1);
    EXPECT_FLOAT_EQ(physics().gravityScale(lift), -0.2f);
    carry("lift", 380, -220);
    h.frames(1);
    // Read through the reference taken before the swallow, so the object's own flag shows the
    // removal.
    EXPECT_TRUE(lift.removed);
    EXPECT_EQ(count("swallow", "by", "spikeWall5"), 1);
}

TEST_F(SmallLevel, ItsHazardKillsAndTheAttemptGoesToItsFailExit) {
    enter();
    carryToBlock("thorn");
    h.frames(1);
    auto deaths = h.trace("death");
    // Must hold before the first death is indexed below.
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0]["by"], "thorn");
    EXPECT_TRUE(h.runUntilScene("fail"));
}

TEST_F(SmallLevel, TheBlindModePlaysItInvisibleOnItsOwnExits) {
    enter("blindLevel");
    for (const char* name : {"ledge", "thorn", "switch", "lift"}) EXPECT_FALSE(object(name).visible) << name;
    carry("ledge", 240, bottomWallY);
    h.frames(1);
    // The same reveal makes the riser visible in the normal mode.
    EXPECT_FALSE(object("riser").visible);
    carryToBlock("thorn");
    h.frames(1);
    // The same hazard leads to "fail" in the normal mode, so this shows that the exits depend on
    // the mode.
    EXPECT_TRUE(h.runUntilScene("blindFail"));
}

}  // namespace
}  // namespace drift::testing
