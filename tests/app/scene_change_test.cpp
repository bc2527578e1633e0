// The scene machinery seen through the trace: start-up, the order of a change, rebuilding on
// every entry, and how touches activate buttons.
#include <gtest/gtest.h>

#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

// The tests drive a Game through GameHarness with taps and frames, then read the trace for what
// happened and when. sceneSteps turns the scene events into "scene.step" words in the order they
// were written, so a whole change can be compared as one list. The trace builds up from start-up
// on, so the first menu's goto and its four steps come first in each count and list.
std::vector<std::string> sceneSteps(GameHarness& h) {
    std::vector<std::string> steps;
    for (auto& e : h.trace("scene"))
        steps.push_back(e["scene"].get<std::string>() + "." + e["step"].get<std::string>());
    return steps;
}

TEST(StartUp, ShowsTheMenuAtOnceWithTheInterstitialOff) {
    GameHarness h;
    ASSERT_TRUE(h.started());
    auto events = h.trace();
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(events[0]["ev"], "flag");
    EXPECT_EQ(events[0]["name"], "mostrarInterstitial");
    EXPECT_EQ(events[0]["value"], "no");
    EXPECT_EQ(events[1]["ev"], "goto");
    EXPECT_EQ(events[1]["scene"], "menu");
    EXPECT_EQ(events[1]["effect"], "none");
    EXPECT_EQ(events[1]["ms"], 0);
    EXPECT_EQ(sceneSteps(h),
              (std::vector<std::string>{"menu.load", "menu.create", "menu.showBefore", "menu.showAfter"}));
    // All four steps carry time 0, so the first menu is complete before the virtual clock has
    // moved.
    for (auto& e : h.trace("scene")) EXPECT_EQ(e["t"], 0);
    EXPECT_EQ(h.currentScene(), "menu");
    EXPECT_FALSE(h.game().director().changing());
    // No advert event can ask for an interstitial on the first menu of a process.
    h.frames(60);
    for (auto& e : h.trace("ad")) {
        if (e["op"] == "show") {
            EXPECT_NE(e["kind"], "interstitial") << e.dump();
        }
    }
}

TEST(SceneChange, RunsTheStepsInOrderAndRemovesTheOldSceneWhenTheFadeEnds) {
    GameHarness h;
    h.tap(240, 284);  // about
    // Taken after the tap, when the change has already begun, so the difference below measures the
    // fade alone.
    const int64_t start = h.game().nowMs();
    ASSERT_TRUE(h.runUntilScene("about"));
    const auto steps = sceneSteps(h);
    const std::vector<std::string> expected = {"menu.load",       "menu.create",  "menu.showBefore", "menu.showAfter",
                                               "menu.hideBefore", "about.load",   "about.create",    "about.showBefore",
                                               "menu.hideAfter",  "menu.destroy", "about.showAfter"};
    EXPECT_EQ(steps, expected);
    auto gotos = h.trace("goto");
    ASSERT_EQ(gotos.size(), 2u);
    EXPECT_EQ(gotos[1]["scene"], "about");
    EXPECT_EQ(gotos[1]["effect"], "fade");
    EXPECT_EQ(gotos[1]["ms"], 800);
    // The fade lasts 800 ms: 24 frames of the virtual clock.
    int64_t shownAt = -1;
    // shownAt stays at -1 if the step never appears, and the comparison below then fails.
    for (auto& e : h.trace("scene"))
        if (e["scene"] == "about" && e["step"] == "showAfter") shownAt = e["t"];
    EXPECT_EQ(shownAt - start, 800);
}

TEST(SceneChange, EveryEntryBuildsTheSceneAnew) {
    GameHarness h;
    h.tap(240, 284);
    ASSERT_TRUE(h.runUntilScene("about"));
    h.tap(300, 260);  // about's menu button
    ASSERT_TRUE(h.runUntilScene("menu"));
    h.tap(240, 284);
    ASSERT_TRUE(h.runUntilScene("about"));
    int loads = 0, destroys = 0;
    for (auto& e : h.trace("scene")) {
        if (e["scene"] == "about" && e["step"] == "load") ++loads;
        if (e["scene"] == "menu" && e["step"] == "destroy") ++destroys;
    }
    // Entering about twice loads it twice. The menu is also left twice, first the one from
    // start-up and then the one built on the way back, so two destroys are due.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(destroys, 2);
}

TEST(TapButtons, ActOnlyWhenTheFingerLiftsOnTheButton) {
    GameHarness h;
    h.down(240, 284);
    h.frames(5);
    // The one goto is the start-up's own, to the menu.
    EXPECT_EQ(h.trace("goto").size(), 1u) << "a finger put down on a menu button does nothing yet";
    EXPECT_FALSE(h.object("about2Btn")->visible);
    h.up(240, 284);
    EXPECT_EQ(h.trace("goto").size(), 2u);

    GameHarness other;
    other.down(240, 284);
    other.move(100, 100);
    other.up(100, 100);  // lifted away from the button: no tap
    other.frames(40);
    EXPECT_EQ(other.currentScene(), "menu");
    auto touches = other.trace("touch");
    // Down, move and up leave one touch event each, so index 2 is the lift.
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[2]["tap"], false);
}

TEST(TapButtons, ShowThePressedImageAndIgnoreTapsDuringTheChange) {
    GameHarness h;
    h.tap(240, 284);
    // The tap has already started the change, so the menu with its pressed image is now the
    // leaving scene and has to be looked up there.
    EXPECT_TRUE(h.game().director().leaving()->view().find("about2Btn")->visible);
    // Three frames are about 100 ms, well inside the 800 ms fade.
    h.frames(3);
    h.tap(240, 284);  // a second tap while the fade runs is absorbed
    h.tap(300, 260);
    ASSERT_TRUE(h.runUntilScene("about"));
    h.frames(40);
    EXPECT_EQ(h.currentScene(), "about");
    EXPECT_EQ(h.trace("goto").size(), 2u);
    auto touches = h.trace("touch");
    EXPECT_EQ(touches[1]["target"], "aboutBtn");
    EXPECT_EQ(touches[1]["tap"], true);
    // A tap writes two touch events, down and up. Index 1 is the lift of the first tap, and index
    // 3 that of the second, which found no target during the fade.
    EXPECT_TRUE(touches[3]["target"].is_null());
}

}  // namespace
}  // namespace drift::testing
