// The window draws a frame only when it would show something new: a changed view, fade or advert,
// or a window that was uncovered or resized. A real SDL window on SDL's dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/ad_client.h"
#include "runtime/display.h"
#include "platform/fonts.h"
#include "runtime/timers.h"
#include "runtime/virtual_clock.h"
#include "platform/window.h"
#include "runtime/frame_builder.h"
#include "tests/platform/dummy_window.h"

namespace drift {
namespace {

// GoogleTest builds a new fixture object for each test, so the view and the block's position start
// over and a move made in one test is not seen by the next.
class WindowRedraw : public testing::DummyWindowTest {
protected:
    void SetUp() override {
        DummyWindowTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // lines below would run after a set-up that failed.
        if (HasFatalFailure()) return;
        block = &view.newImage("block", "greenBlock.png", 20, 20, 100, 100);
        view.newText("label", "12%", 18, Color{1, 1, 1}, 240, 20);
    }

    FrameContent frame(float darkness = 0) const { return frameOf(&view, darkness); }

    static void windowEvent(Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // The collected events are dropped. The call is made so that the window takes the pushed
    // events off SDL's queue and learns that its picture has to be drawn again.
    void poll() {
        std::vector<InputEvent> events;
        window->poll(events);
    }

    View view{"test", nullptr, nullptr, nullptr};
    DisplayObject* block = nullptr;
};

TEST_F(WindowRedraw, AStillFrameShowsNothingNew) {
    EXPECT_TRUE(window->present(frame()));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(window->present(frame())) << i;
}

TEST_F(WindowRedraw, AChangedViewOrFadeIsDrawnOnce) {
    ASSERT_TRUE(window->present(frame()));
    block->y += 4;
    EXPECT_TRUE(window->present(frame()));
    EXPECT_FALSE(window->present(frame()));
    EXPECT_TRUE(window->present(frame(0.5f)));
    EXPECT_FALSE(window->present(frame(0.5f)));
    EXPECT_TRUE(window->present(frame(0)));
    EXPECT_TRUE(window->present(frameOf(nullptr)));  // no view took its place
}

TEST_F(WindowRedraw, AnUncoveredOrResizedWindowIsDrawnAgain) {
    for (const Uint8 which :
         {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED}) {
        // This result goes unchecked because only the first pass is sure to have a new frame. The
        // assert that follows shows the window has settled, so a later true comes from the event
        // and not from the view.
        window->present(frame());
        ASSERT_FALSE(window->present(frame()));
        windowEvent(which);
        poll();
        EXPECT_TRUE(window->present(frame())) << int(which);
        EXPECT_FALSE(window->present(frame())) << int(which);
    }
    // Focus and the pointer crossing the window change nothing that shows.
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    windowEvent(SDL_WINDOWEVENT_ENTER);
    poll();
    EXPECT_FALSE(window->present(frame()));
}

TEST_F(WindowRedraw, AnAdvertThatComesOrGoesIsDrawn) {
    Timers timers;
    VirtualClock clock;
    AdClient ads(timers, clock, nullptr);
    // Builds a new frame on each call and holds ads by reference, so the result follows the advert
    // state at that moment.
    auto withAds = [&] { return frameOf(&view, 0, &ads); };
    ASSERT_TRUE(window->present(withAds()));
    ads.init("app", [](const AdEvent&) {});
    ads.load(AdKind::Banner, "banner");
    ads.load(AdKind::Interstitial, "interstitial");
    // Virtual time moves on without real waiting, and timers that fall due run inside this loop.
    // The loads get these 30 frames to finish before show is called.
    for (int i = 0; i < 30; ++i) {
        clock.advanceFrame();
        timers.runDue(clock.nowMs());
    }
    EXPECT_FALSE(window->present(withAds())) << "loading shows nothing";
    ads.show(AdKind::Banner, 300);
    EXPECT_TRUE(window->present(withAds()));
    EXPECT_FALSE(window->present(withAds()));
    // Asking for the banner at 310 instead of 300 gives the same picture, so a changed argument
    // alone must not cause a redraw.
    ads.show(AdKind::Banner, 310);
    EXPECT_FALSE(window->present(withAds())) << "the banner stays on the window's bottom edge";
    ads.show(AdKind::Interstitial);
    ASSERT_TRUE(ads.interstitialShown());
    EXPECT_TRUE(window->present(withAds()));
    EXPECT_FALSE(window->present(withAds()));
    ASSERT_TRUE(ads.closeInterstitialOnTouch());
    EXPECT_TRUE(window->present(withAds()));
}

}  // namespace
}  // namespace drift
