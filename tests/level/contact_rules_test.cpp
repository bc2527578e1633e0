// The level's contact rules in the real level: objects are carried to a wall (or the player block
// to a hazard) and the next physics step reports the contact, as drifting would.
#include <gtest/gtest.h>

#include "runtime/physics.h"
#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

constexpr float bottomWallY = 340;  // inside the bottom spike wall (y 310 to 410)
constexpr float topWallY = -20;     // inside the top spike wall (y -90 to 10)

// Tests put objects where a contact is due, run a step with h.frames() and then read the physics
// state, the trace and the saved files.
class LevelRules : public ::testing::Test {
protected:
    void enter(const std::string& scene = "level1") {
        ASSERT_TRUE(h.game().director().gotoScene(routeNamed(scene)));
        ASSERT_TRUE(h.runUntilScene(scene));
    }
    Physics& physics() { return h.game().physics(); }
    DisplayObject& object(const std::string& name) {
        DisplayObject* o = h.object(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    void carry(const std::string& name, float x, float y) { physics().moveTo(object(name), x, y); }
    // With no field given it counts the events of that kind; otherwise those whose field holds the
    // value, as in count("arm", "trigger", "blueWall9").
    int count(const std::string& ev, const std::string& field = "", const std::string& value = "") {
        int n = 0;
        for (auto& e : h.trace(ev))
            if (field.empty() || e[field] == value) ++n;
        return n;
    }

    GameHarness h;
};

TEST_F(LevelRules, NothingMovesDuringTheFadeIn) {
    ASSERT_TRUE(h.game().director().gotoScene(Route::Level));
    // Read right after gotoScene, while the fade still runs, so that later places have something
    // to be compared with.
    const float startY = h.object("greenBlock")->y;
    const float platformY = h.object("blueWall2")->y;
    h.frames(20);
    EXPECT_FLOAT_EQ(h.object("greenBlock")->y, startY);
    EXPECT_FLOAT_EQ(h.object("blueWall2")->y, platformY);
    ASSERT_TRUE(h.runUntilScene("level1"));
    h.frames(10);
    // Without this check the test would also pass if the platform could never move at all.
    EXPECT_NE(h.object("blueWall2")->y, platformY) << "the opening batch drifts once the level is shown";
}

TEST_F(LevelRules, ATriggerRevealsItsBatchAndArmsItsHazardsTenMillisecondsLater) {
    enter();
    DisplayObject& platform = object("blueWall11");
    DisplayObject& killer = object("cheaterBlock4");
    // Until its trigger fires, a waiting platform is asleep and only a sensor, and a waiting
    // hazard is inactive. Checking this first ties the later changes to the trigger.
    EXPECT_FALSE(physics().isAwake(platform));
    EXPECT_TRUE(physics().isSensor(platform));
    EXPECT_FALSE(physics().isActive(killer));

    carry("blueWall9", 85, bottomWallY);
    h.frames(1);
    EXPECT_EQ(count("reveal", "trigger", "blueWall9"), 1);
    EXPECT_TRUE(object("blueWall9").removed) << "the trigger is swallowed in the same contact";
    EXPECT_TRUE(physics().isAwake(platform));
    EXPECT_FALSE(physics().isSensor(platform));
    EXPECT_TRUE(platform.visible);
    EXPECT_TRUE(physics().isAwake(killer));
    EXPECT_FALSE(physics().isActive(killer)) << "hazards are armed only 10 ms later";
    // The name is kept because the delayed arming step reads it to find its batch, which is what
    // the next test depends on.
    EXPECT_EQ(h.game().state().myCollision(), std::optional<std::string>("blueWall9"));

    h.frames(1);
    EXPECT_EQ(count("arm", "trigger", "blueWall9"), 1);
    EXPECT_TRUE(physics().isActive(killer));
    EXPECT_TRUE(physics().isActive(object("orangeTriangle17")));
}

// The game state holds one trigger name. When two triggers hit in one step, the second overwrites
// the first before either delayed arming step runs, so both steps arm the second batch and the
// first batch's hazards stay inactive.
TEST_F(LevelRules, TwoTriggersWithinTenMillisecondsArmOnlyTheSecondBatch) {
    enter();
    carry("blueWall9", 85, bottomWallY);
    // The two triggers below must first be revealed by blueWall9. Three frames also let that batch
    // arm itself, so its arming step does not mix with theirs.
    h.frames(3);
    // Both top-wall triggers of batch blueWall9 reach the top wall in the same step.
    carry("blueWall11", 290, topWallY);
    carry("blueWall18", 126, topWallY);
    h.frames(1);
    ASSERT_EQ(count("reveal", "trigger", "blueWall11"), 1);
    ASSERT_EQ(count("reveal", "trigger", "blueWall18"), 1);
    h.frames(2);
    // The order of two contacts within one step is left open, so the test accepts either trigger
    // as the later one and derives its expectations from it.
    const std::string last = *h.game().state().myCollision();
    ASSERT_TRUE(last == "blueWall11" || last == "blueWall18");
    EXPECT_EQ(count("arm", "trigger", last), 2) << "both arming steps read the later trigger";
    const bool secondIs18 = last == "blueWall18";
    // Hazards of each batch: cheaterBlock0 belongs to blueWall11, cheaterBlock9 to blueWall18.
    EXPECT_EQ(physics().isActive(object("cheaterBlock9")), secondIs18);
    EXPECT_EQ(physics().isActive(object("cheaterBlock0")), !secondIs18);
    // Long past the 10 ms delay, so an arming step that was merely late would show up here.
    h.frames(30);
    EXPECT_EQ(physics().isActive(object("cheaterBlock9")), secondIs18) << "the first batch stays unarmed";
    EXPECT_EQ(physics().isActive(object("cheaterBlock0")), !secondIs18);
}

TEST_F(LevelRules, AWallSwallowsOnlyWhatDriftsTowardsIt) {
    enter();
    carry("blueWall2", 220, topWallY);  // drifts "Down": passes the top wall
    h.frames(1);
    EXPECT_FALSE(object("blueWall2").removed);
    EXPECT_EQ(count("swallow"), 0);
    carry("blueWall2", 220, bottomWallY);
    h.frames(1);
    EXPECT_TRUE(object("blueWall2").removed);
    auto swallows = h.trace("swallow");
    ASSERT_EQ(swallows.size(), 1u);
    EXPECT_EQ(swallows[0]["object"], "blueWall2");
    EXPECT_EQ(swallows[0]["by"], "spikeWall");
    // blueWall2 is one progress step, so the percentage goes from 0 to 1, and the trace, the label
    // and the saved file must agree on it.
    EXPECT_EQ(swallows[0]["percent"], 1);
    EXPECT_EQ(h.object("completion")->text(), "1%");
    EXPECT_EQ(h.file("currentPercent.txt"), "1");
}

TEST_F(LevelRules, AHazardMeetingItsWallIsCountedOnce) {
    enter();
    DisplayObject& killer = object("cheaterBlock62");  // a progress step drifting "Down"
    // Does by hand what reveal and arming would do, since a hazard of a waiting batch starts
    // asleep and inactive.
    physics().setActive(killer, true);
    physics().setAwake(killer, true);
    carry("cheaterBlock62", 330, bottomWallY);
    // Three steps give the same contact the chance to be reported again, while the count has to
    // stay at 1.
    h.frames(3);
    EXPECT_TRUE(killer.removed);
    EXPECT_EQ(count("swallow", "object", "cheaterBlock62"), 1);
    EXPECT_EQ(h.game().statistics().attempt().currentPercent, 1);
    EXPECT_EQ(h.file("currentPercent.txt"), "1");
}

TEST_F(LevelRules, TheLiftPairRisesOnlyAfterTheSwitchAndIsCountedAtTheSpecialSensor) {
    enter();
    carry("blueWall5", 280, bottomWallY);  // no direction: the bottom wall lets it through
    h.frames(1);
    EXPECT_FALSE(object("blueWall5").removed);
    // A positive scale pulls the lift down and a negative one makes it rise, so the switch shows
    // as a change from 0.1 to -0.1.
    EXPECT_FLOAT_EQ(physics().gravityScale(object("blueWall4")), 0.1f);

    carry("blueWall3", 300, 200);
    // The block is set 20 above the switch at the same x, which makes the two touch well away from
    // the walls at y 10 and y 310.
    carry("greenBlock", 300, 180);  // onto the lift switch, inside the arena
    h.frames(2);
    EXPECT_FLOAT_EQ(physics().gravityScale(object("blueWall4")), -0.1f);
    EXPECT_FLOAT_EQ(physics().gravityScale(object("blueWall5")), -0.1f);

    // Lies above the top spike wall, which ends at y -90, so spikeWall5 is the one to count the
    // lift.
    carry("blueWall4", 240, -220);
    h.frames(1);
    EXPECT_EQ(count("swallow", "by", "spikeWall5"), 1);
    EXPECT_EQ(h.game().statistics().attempt().currentPercent, 1);
}

TEST_F(LevelRules, TheFirstDeathDecidesTheAttempt) {
    enter();
    DisplayObject& bottomFlash = object("spikeWall3");
    DisplayObject& topFlash = object("spikeWall4");
    DisplayObject& block = object("greenBlock");
    // The block meets the bottom wall and a spike in the same step: one death decides.
    carry("orangeTriangle", 240, bottomWallY);
    carry("greenBlock", 240, bottomWallY);
    h.frames(1);
    EXPECT_FALSE(block.visible);
    EXPECT_FALSE(topFlash.visible);
    // If the wall's contact is handled first its flash shows, and if the spike's is first none
    // does. Either order is right, but two flashes would mean two deaths.
    const int flashes = (bottomFlash.visible ? 1 : 0) + (topFlash.visible ? 1 : 0);
    EXPECT_LE(flashes, 1);
    ASSERT_TRUE(h.runUntilScene("fail"));
    // Runs on after the fail scene is shown, so that a second death, sound or scene change still
    // on its way would be counted below.
    h.frames(30);
    auto deaths = h.trace("death");
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(count("sound", "name", "explosionSound"), 1);
    EXPECT_EQ(count("goto", "scene", "fail"), 1);
    EXPECT_EQ(count("scene", "step", "load"), 3);  // menu, level1, fail
}

TEST_F(LevelRules, ABottomWallDeathShowsItsFlash) {
    enter();
    DisplayObject& bottomFlash = object("spikeWall3");
    DisplayObject& topFlash = object("spikeWall4");
    carry("greenBlock", 240, bottomWallY);
    h.frames(1);
    EXPECT_TRUE(bottomFlash.visible);
    EXPECT_FALSE(topFlash.visible);
    EXPECT_EQ(h.currentScene(), "level1") << "the fail scene follows 10 ms later, not at once";
    h.frames(1);
    // The scene name already reads "fail" while the change is still running, so a test that needs
    // the finished scene has to wait with runUntilScene.
    EXPECT_TRUE(h.game().director().changing());
    EXPECT_EQ(h.currentScene(), "fail");
}

TEST_F(LevelRules, AHazardKillsWithoutAFlash) {
    enter();
    DisplayObject& spike = object("orangeTriangle");
    carry("greenBlock", spike.x, spike.y);
    h.frames(1);
    auto deaths = h.trace("death");
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0]["by"], "orangeTriangle");
    EXPECT_FALSE(object("spikeWall3").visible);
    EXPECT_FALSE(object("spikeWall4").visible);
}

// One swallowed step before the death gives 1 for the current, best and total percentage alike.
// Best attempt stays "0" because the level has not been completed yet.
TEST_F(LevelRules, StatisticsAfterADeathWithProgress) {
    enter();
    carry("blueWall2", 220, bottomWallY);
    h.frames(1);
    carry("greenBlock", 240, bottomWallY);
    ASSERT_TRUE(h.runUntilScene("fail"));
    EXPECT_EQ(h.file("currentAttempt.txt"), "1");
    EXPECT_EQ(h.file("totalAttempt.txt"), "1");
    EXPECT_EQ(h.file("currentPercent.txt"), "1");
    EXPECT_EQ(h.file("bestPercent.txt"), "1");
    EXPECT_EQ(h.file("totalPercent.txt"), "1");
    EXPECT_EQ(h.file("100Completions.txt"), "0");
    EXPECT_EQ(h.file("bestAttempt.txt"), "0");
    EXPECT_FALSE(h.file("currentBlindAttempt.txt")) << "the normal level touches no blind file";
}

TEST_F(LevelRules, ACompletionRecordsOneHundredAndGoesToTheCelebration) {
    enter();
    DisplayObject& line = object("finishLine");
    // The finish line waits for its trigger row to arm it, so the test wakes and activates it
    // itself before moving it to the block's height.
    physics().setAwake(line, true);
    physics().setActive(line, true);
    DisplayObject& block = object("greenBlock");
    carry("finishLine", 240, block.y);
    h.frames(1);
    EXPECT_EQ(count("finish"), 1);
    ASSERT_TRUE(h.runUntilScene("100Percent"));
    EXPECT_EQ(h.file("bestAttempt.txt"), "1");
    EXPECT_EQ(h.file("firstAttempt.txt"), "1");
    EXPECT_EQ(h.file("100Completions.txt"), "1");
    EXPECT_EQ(h.file("currentPercent.txt"), "100");
    // A completion starts the attempt count again at 0, whereas a death leaves it at its value.
    // The finished attempt lives on as best and first attempt.
    EXPECT_EQ(h.file("currentAttempt.txt"), "0");
    EXPECT_EQ(h.file("bestPercent.txt"), "100");
    EXPECT_EQ(h.file("totalPercent.txt"), "100");
}

TEST_F(LevelRules, TheBlindLevelKeepsItsOwnFilesAndShowsNothingOfTheLayout) {
    enter("blindLevel");
    // The attempt is counted on entering the level, before any death or progress.
    EXPECT_EQ(h.file("currentBlindAttempt.txt"), "1");
    EXPECT_FALSE(h.file("currentAttempt.txt"));
    for (const char* name : {"blueWall", "orangeTriangle", "cheaterBlock", "blueWall2"})
        EXPECT_FALSE(object(name).visible) << name;
    EXPECT_TRUE(object("blindMessage").visible);
    carry("blueWall9", 85, bottomWallY);
    h.frames(2);
    EXPECT_FALSE(object("blueWall11").visible) << "a reveal shows nothing in the blind level";
    EXPECT_FALSE(physics().isSensor(object("blueWall11"))) << "but it does make platforms solid";
    carry("greenBlock", 240, bottomWallY);
    ASSERT_TRUE(h.runUntilScene("blindFail"));
    // Swallowing blueWall9 is no progress step, so the total is 0, and it is saved all the same.
    EXPECT_EQ(h.file("totalBlindPercent.txt"), "0");
    EXPECT_FALSE(h.file("totalPercent.txt"));
}

// Each run gets its own empty data folder; otherwise the second would start from the statistics
// saved by the first and its trace would differ.
TEST(LevelReplay, TheSameTouchesGiveTheSameTrace) {
    auto play = [](const std::string& dataDir) {
        GameHarness h(dataDir);
        h.tap(100, 174);  // play
        EXPECT_TRUE(h.runUntilScene("level1"));
        for (int i = 0; i < 40; ++i) {
            // The two remainders together reach the four side panels: i = 0 touches (22, 240), 1
            // touches (458, 80), 2 touches (458, 240) and 3 touches (22, 80).
            const float x = (i % 3 == 0) ? 22.0f : 458.0f;
            const float y = (i % 2 == 0) ? 240.0f : 80.0f;
            h.tap(x, y);
            h.frames(7);
        }
        h.frames(200);
        std::string text;
        for (auto& e : h.trace()) text += e.dump() + "\n";
        return text;
    };
    const std::string first = play(freshDir("a"));
    const std::string second = play(freshDir("b"));
    EXPECT_EQ(first, second);
    // Two runs without input would match as well, so the trace must be shown to hold touches.
    EXPECT_NE(first.find("\"ev\":\"touch\""), std::string::npos);
}

}  // namespace
}  // namespace drift::testing
