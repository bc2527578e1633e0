// Where window input acts: the panel keys only where the side panels are the controls, and a touch
// only in the scene entry it went down in.
#include <gtest/gtest.h>

#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

// The play actions of the keys (Q, E, A or Left, D or Right), and where each touches its panel.
struct PanelPoint {
    const char* key;
    Action action;
    float x, y;
    const char* panel;  ///< the level's panel under that place
};
constexpr PanelPoint panelPoints[] = {
    {"Q", Action::JumpLeft, 22, 240, "background"},
    {"E", Action::JumpRight, 458, 240, "background2"},
    {"A", Action::MoveLeft, 22, 80, "background3"},
    {"D", Action::MoveRight, 458, 80, "background4"},
};

void pressKey(Game& game, const PanelPoint& p) {
    game.input(InputEvent::of(p.action, TouchPhase::Began));
    game.input(InputEvent::of(p.action, TouchPhase::Ended));
}

TEST(PanelKeys, DoNothingOnScreensWithoutSidePanels) {
    // On the menu Q stands on the statistics button and E on the how-to button; on the
    // statistics screens and the others the panel places hold nothing, or other buttons.
    for (const char* scene : {"menu", "stats", "blindStats", "about", "fail", "blindFail", "100Percent"}) {
        SCOPED_TRACE(scene);
        GameHarness h;
        if (std::string(scene) != "menu") {
            ASSERT_TRUE(h.game().director().gotoScene(routeNamed(scene)));
        }
        ASSERT_TRUE(h.runUntilScene(scene));
        EXPECT_FALSE(h.game().panelKeysActive());
        const size_t gotos = h.trace("goto").size(), touches = h.trace("touch").size();
        for (const PanelPoint& p : panelPoints) {
            pressKey(h.game(), p);
            h.frames(2);
        }
        h.frames(30);
        EXPECT_EQ(h.currentScene(), scene);
        EXPECT_EQ(h.trace("goto").size(), gotos);
        EXPECT_EQ(h.trace("touch").size(), touches) << "a key there is no touch at all";
    }
}

TEST(PanelKeys, TheMouseAtTheSamePlaceOnTheMenuStillPressesTheButton) {
    GameHarness h;
    h.game().input(InputEvent{TouchPhase::Began, 22, 240});
    h.game().input(InputEvent{TouchPhase::Ended, 22, 240});
    ASSERT_TRUE(h.runUntilScene("stats"));
}

TEST(PanelKeys, TouchTheirPanelInTheLevelsAndThePracticeArena) {
    for (const char* scene : {"level1", "blindLevel", "howTo"}) {
        SCOPED_TRACE(scene);
        GameHarness h;
        ASSERT_TRUE(h.game().director().gotoScene(routeNamed(scene)));
        ASSERT_TRUE(h.runUntilScene(scene));
        EXPECT_TRUE(h.game().panelKeysActive());
        for (const PanelPoint& p : panelPoints) {
            SCOPED_TRACE(p.key);
            pressKey(h.game(), p);
            auto touches = h.trace("touch");
            ASSERT_GE(touches.size(), 2u);
            EXPECT_EQ(touches[touches.size() - 2]["phase"], "began");
            EXPECT_EQ(touches[touches.size() - 2]["target"], p.panel);
            EXPECT_EQ(touches[touches.size() - 2]["x"], p.x) << "where a finger on that panel would be";
            EXPECT_EQ(touches[touches.size() - 2]["y"], p.y);
            EXPECT_EQ(touches.back()["phase"], "ended");
            h.frames(1);
        }
    }
}

// The issue's script: on the statistics screen a finger goes down on the swap button at 2000 ms
// and is held there, moving a little every 50 ms. The two statistics screens have their swap
// buttons at the same place, so a touch that could act in the next screen would swap back.
struct HeldFinger {
    const char* what;
    bool moves;      ///< small moves every 50 ms while held
    int64_t liftMs;  ///< when the finger lifts
};

class HeldOnTheSwapButton : public ::testing::TestWithParam<HeldFinger> {};

TEST_P(HeldOnTheSwapButton, ChangesTheSceneExactlyOnce) {
    const HeldFinger& c = GetParam();
    GameHarness h;
    std::vector<ScriptedTouch> script;
    script.push_back({500, ScriptedTouch::Phase::Tap, 100, 244});  // the menu's statistics button
    script.push_back({2000, ScriptedTouch::Phase::Down, 410, 250});
    if (c.moves)
        for (int64_t ms = 2050, i = 0; ms < c.liftMs; ms += 50, ++i)
            script.push_back({ms, ScriptedTouch::Phase::Move, 410.0f + static_cast<float>(i % 3) - 1,
                              250.0f + static_cast<float>(i % 2)});
    script.push_back({c.liftMs, ScriptedTouch::Phase::Up, 410, 250});
    h.game().script(script);
    while (h.game().nowMs() < c.liftMs + 3000) h.game().frame();

    std::vector<std::string> changes;
    for (auto& e : h.trace("goto"))
        if (e["t"] >= 2000) changes.push_back(e["scene"].get<std::string>() + "@" + std::to_string(e["t"].get<int>()));
    EXPECT_EQ(changes, (std::vector<std::string>{"blindStats@2000"}));
    EXPECT_EQ(h.currentScene(), "blindStats");
}

INSTANTIATE_TEST_SUITE_P(Scripts, HeldOnTheSwapButton,
                         ::testing::Values(HeldFinger{"moving", true, 4000}, HeldFinger{"still", false, 3600}),
                         [](const ::testing::TestParamInfo<HeldFinger>& info) { return info.param.what; });

}  // namespace
}  // namespace drift::testing
