// Overlays on the director's stack, seen through the game: the top one gets input first, the scene
// below stays alive and unchanged, a holding overlay stands the clock still, and nothing of it
// reaches the trace.
#include <gtest/gtest.h>

#include "scene/director.h"
#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

// An overlay that answers as it is told and counts what it was given.
class ProbeOverlay : public Overlay {
public:
    ProbeOverlay(const Fonts& fonts, bool holds, OverlayAnswer onDown, OverlayAnswer onBack)
        : view_("probe", nullptr, nullptr, &fonts), holds_(holds), onDown_(onDown), onBack_(onBack) {
        view_.newText("probeText", "probe", 16, Color{1, 1, 1}, 240, 160);
    }
    const View& view() const override { return view_; }
    bool holdsClock() const override { return holds_; }
    OverlayAnswer touch(const TouchEvent& event) override {
        ++touches;
        if (event.phase == TouchPhase::Began || onDown_ == OverlayAnswer::Pass) return onDown_;
        return OverlayAnswer::Take;
    }
    OverlayAnswer back() override {
        ++backs;
        return onBack_;
    }
    int touches = 0, backs = 0;

private:
    View view_;
    bool holds_;
    OverlayAnswer onDown_, onBack_;
};

// A game with a probe pushed over its menu, fed as the window feeds it.
struct Shown {
    GameHarness h;
    ProbeOverlay* probe = nullptr;
    Shown(bool holds, OverlayAnswer onDown, OverlayAnswer onBack = OverlayAnswer::Take) {
        auto overlay = std::make_unique<ProbeOverlay>(h.game().fonts(), holds, onDown, onBack);
        probe = overlay.get();
        h.game().director().pushOverlay(std::move(overlay));
    }
    void finger(TouchPhase phase, float x, float y) { h.game().input(InputEvent{phase, x, y}); }
    void tap(float x, float y) {
        finger(TouchPhase::Began, x, y);
        finger(TouchPhase::Ended, x, y);
    }
    void back() { h.game().input(InputEvent::of(Action::Back)); }
};

constexpr float aboutX = 240, aboutY = 284;  // the menu's about button

TEST(Overlay, ATakingOverlayKeepsTouchesAndTheBackButtonFromTheSceneAndLeavesTheTraceAsItWas) {
    Shown s(false, OverlayAnswer::Take);
    s.tap(aboutX, aboutY);
    s.back();
    s.h.frames(40);
    EXPECT_EQ(s.probe->touches, 2);
    EXPECT_EQ(s.probe->backs, 1);
    EXPECT_EQ(s.h.currentScene(), "menu") << "the button under the overlay was not pressed";
    EXPECT_FALSE(s.h.game().suspended()) << "this overlay does not hold the clock";
    EXPECT_GT(s.h.game().nowMs(), 1000) << "the clock ran on";
    // Nothing the overlay took or showed is in the trace: no touch, no change of scene, no text.
    EXPECT_EQ(s.h.trace("goto").size(), 1u) << "the menu's at start-up only";
    for (const nlohmann::json& e : s.h.trace()) {
        EXPECT_NE(e["ev"], "touch");
        if (e["ev"] == "text") {
            EXPECT_NE(e["name"], "probeText");
        }
    }
}

TEST(Overlay, APassingOverlayLetsTheSceneHaveItsTouches) {
    Shown s(false, OverlayAnswer::Pass, OverlayAnswer::Pass);
    s.tap(aboutX, aboutY);
    ASSERT_TRUE(s.h.runUntilScene("about"));
    EXPECT_EQ(s.probe->touches, 2);
    EXPECT_EQ(s.h.trace("touch").size(), 2u);
    s.back();
    EXPECT_EQ(s.probe->backs, 1);
    EXPECT_TRUE(s.h.runUntilScene("menu")) << "the back button reached the screen below";
    EXPECT_EQ(s.h.game().director().topOverlay(), s.probe) << "an overlay stays through changes of scene";
}

TEST(Overlay, AHoldingOverlayStandsTheGameStillUntilItClosesOnATouchThatActsOnNothingElse) {
    Shown s(true, OverlayAnswer::Close);
    ASSERT_TRUE(s.h.game().director().gotoScene(Route::About));
    const int64_t at = s.h.game().nowMs();
    s.h.frames(60);
    EXPECT_TRUE(s.h.game().suspended());
    EXPECT_EQ(s.h.game().nowMs(), at) << "clock, and with it the fade, stand still";
    EXPECT_TRUE(s.h.game().director().changing());

    // The touch that closes it goes on moving and lifts over a button of the scene below.
    s.finger(TouchPhase::Began, aboutX, aboutY);
    EXPECT_EQ(s.h.game().director().topOverlay(), nullptr);
    EXPECT_FALSE(s.h.game().suspended());
    s.finger(TouchPhase::Moved, 300, 260);
    s.finger(TouchPhase::Ended, 300, 260);
    ASSERT_TRUE(s.h.runUntilScene("about"));
    EXPECT_GT(s.h.game().nowMs(), at);
    EXPECT_TRUE(s.h.trace("touch").empty()) << "the closing touch reached no scene";

    // The next touch is the scene's again.
    s.tap(300, 260);
    EXPECT_EQ(s.h.trace("touch").size(), 2u);
}

TEST(Overlay, PushingAndPoppingRunsNoStepOfTheSceneBelow) {
    GameHarness h;
    const size_t steps = h.trace("scene").size();
    Director& director = h.game().director();
    director.pushOverlay(
        std::make_unique<ProbeOverlay>(h.game().fonts(), true, OverlayAnswer::Take, OverlayAnswer::Take));
    auto second = std::make_unique<ProbeOverlay>(h.game().fonts(), false, OverlayAnswer::Take, OverlayAnswer::Take);
    ProbeOverlay* top = second.get();
    director.pushOverlay(std::move(second));
    EXPECT_EQ(director.topOverlay(), top);
    EXPECT_TRUE(director.clockHeld()) << "the overlay below the top one still holds the clock";
    director.popOverlay();
    EXPECT_NE(director.topOverlay(), nullptr);
    director.popOverlay();
    director.popOverlay();  // harmless with none left
    EXPECT_EQ(director.topOverlay(), nullptr);
    EXPECT_FALSE(director.clockHeld());
    EXPECT_EQ(h.trace("scene").size(), steps);
    EXPECT_EQ(h.currentScene(), "menu");
}

}  // namespace
}  // namespace drift::testing
