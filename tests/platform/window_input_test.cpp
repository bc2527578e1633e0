#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/window.h"

namespace drift {
namespace {

// A real SDL window on SDL's dummy video driver (no display), fed with pushed events.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        // No display needed, even when the environment names no driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        const std::optional<std::string> fontPath = Fonts::findBoldFont();
        ASSERT_TRUE(fontPath.has_value());
        std::string error;
        ASSERT_TRUE(fonts.open(*fontPath, error)) << error;
        window = GameWindow::open("driftblock test", DRIFTBLOCK_SOURCE_DIR "/assets", fonts, error);
        ASSERT_NE(window, nullptr) << error;
        // Drop what the window's own start-up queued (shown, focus, ...).
        std::vector<InputEvent> ignored;
        window->poll(ignored);
    }

    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    static void mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    static void mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    static void key(Uint32 type, SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        e.key.repeat = repeat ? 1 : 0;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }

    std::vector<InputEvent> poll() {
        std::vector<InputEvent> events;
        EXPECT_TRUE(window->poll(events));
        return events;
    }

    Fonts fonts;
    std::unique_ptr<GameWindow> window;
};

void expectEvents(const std::vector<InputEvent>& got, const std::vector<InputEvent>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].phase, want[i].phase) << "event " << i;
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << "event " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << "event " << i;
        EXPECT_EQ(got[i].kind, want[i].kind) << "event " << i;
    }
}

TEST_F(WindowInput, DefaultWindowLeavesABandBelowTheContent) {
    EXPECT_FLOAT_EQ(window->visibleHeight(), 370);
}

TEST_F(WindowInput, LeftMouseButtonIsOneFingerInContentUnits) {
    // The default 960 x 740 window shows the content at scale 2, 50 pixels down.
    mouseMotion(10, 10);  // no button held: nothing
    mouseButton(SDL_MOUSEBUTTONDOWN, 480, 370);
    mouseMotion(482, 374);
    mouseMotion(480, 10);  // into the upper band: still delivered, above the content
    mouseButton(SDL_MOUSEBUTTONUP, 480, 10);
    mouseMotion(600, 600);  // released: nothing
    expectEvents(poll(), {{TouchPhase::Began, 240, 160},
                          {TouchPhase::Moved, 241, 162},
                          {TouchPhase::Moved, 240, -20},
                          {TouchPhase::Ended, 240, -20}});
}

TEST_F(WindowInput, OtherButtonsAndTouchMadeMouseEventsAreIgnored) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 480, 370, SDL_BUTTON_RIGHT);
    mouseButton(SDL_MOUSEBUTTONUP, 480, 370, SDL_BUTTON_RIGHT);
    mouseButton(SDL_MOUSEBUTTONDOWN, 480, 370, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    mouseMotion(490, 380, SDL_TOUCH_MOUSEID);
    mouseButton(SDL_MOUSEBUTTONUP, 490, 380, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    expectEvents(poll(), {});
}

TEST_F(WindowInput, OneFingerAtATime) {
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);    // a second finger: ignored
    finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);  // ignored
    finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    finger(SDL_FINGERUP, 8, 0.2f, 0.2f);  // ignored
    finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 8, 0.0f, 1.0f);  // now it is the only one
    finger(SDL_FINGERUP, 8, 0.0f, 1.0f);
    expectEvents(poll(), {{TouchPhase::Began, 240, 160},
                          {TouchPhase::Moved, 120, 160},
                          {TouchPhase::Ended, 120, 160},
                          {TouchPhase::Began, 0, 345},
                          {TouchPhase::Ended, 0, 345}});
}

TEST_F(WindowInput, MouseAndFingerDoNotOverlap) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 480, 370);
    finger(SDL_FINGERDOWN, 1, 0.1f, 0.5f);  // ignored while the mouse holds the touch
    key(SDL_KEYDOWN, SDL_SCANCODE_Q);       // ignored too
    finger(SDL_FINGERUP, 1, 0.1f, 0.5f);
    key(SDL_KEYUP, SDL_SCANCODE_Q);
    mouseButton(SDL_MOUSEBUTTONUP, 480, 370);
    expectEvents(poll(), {{TouchPhase::Began, 240, 160}, {TouchPhase::Ended, 240, 160}});
}

struct KeyCase {
    SDL_Scancode key;
    float x, y;
};

class WindowKeys : public WindowInput, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WindowKeys, KeyPressTouchesItsPanelOnceUntilReleased) {
    const KeyCase& c = GetParam();
    key(SDL_KEYDOWN, c.key);
    key(SDL_KEYDOWN, c.key, true);  // auto-repeat: not a new touch
    key(SDL_KEYDOWN, c.key, true);
    key(SDL_KEYUP, c.key);
    expectEvents(poll(), {{TouchPhase::Began, c.x, c.y, InputEvent::Kind::PanelKey},
                          {TouchPhase::Ended, c.x, c.y, InputEvent::Kind::PanelKey}});
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowKeys,
                         ::testing::Values(KeyCase{SDL_SCANCODE_Q, 22, 240},        // jump left
                                           KeyCase{SDL_SCANCODE_E, 458, 240},       // jump right
                                           KeyCase{SDL_SCANCODE_A, 22, 80},         // move left
                                           KeyCase{SDL_SCANCODE_D, 458, 80},        // move right
                                           KeyCase{SDL_SCANCODE_LEFT, 22, 80},      // move left
                                           KeyCase{SDL_SCANCODE_RIGHT, 458, 80}));  // move right

TEST_F(WindowInput, OtherKeysDoNothing) {
    key(SDL_KEYDOWN, SDL_SCANCODE_W);
    key(SDL_KEYUP, SDL_SCANCODE_W);
    key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    key(SDL_KEYUP, SDL_SCANCODE_SPACE);
    expectEvents(poll(), {});
}

TEST_F(WindowInput, ASecondKeyEndsTheFirstKeysTouchAndStartsItsOwn) {
    key(SDL_KEYDOWN, SDL_SCANCODE_Q);
    key(SDL_KEYDOWN, SDL_SCANCODE_D);
    key(SDL_KEYUP, SDL_SCANCODE_Q);  // its touch has already ended
    key(SDL_KEYUP, SDL_SCANCODE_D);
    const auto key = InputEvent::Kind::PanelKey;
    expectEvents(poll(), {{TouchPhase::Began, 22, 240, key},
                          {TouchPhase::Ended, 22, 240, key},
                          {TouchPhase::Began, 458, 80, key},
                          {TouchPhase::Ended, 458, 80, key}});
}

TEST_F(WindowInput, PanelKeysSwitchedOffGiveNothingAndLeaveTheMouseFree) {
    window->setPanelKeys(false);
    key(SDL_KEYDOWN, SDL_SCANCODE_Q);
    mouseButton(SDL_MOUSEBUTTONDOWN, 480, 370);  // not kept out by the held key
    mouseButton(SDL_MOUSEBUTTONUP, 480, 370);
    key(SDL_KEYUP, SDL_SCANCODE_Q);
    expectEvents(poll(), {{TouchPhase::Began, 240, 160}, {TouchPhase::Ended, 240, 160}});
    window->setPanelKeys(true);
    key(SDL_KEYDOWN, SDL_SCANCODE_E);
    key(SDL_KEYUP, SDL_SCANCODE_E);
    expectEvents(poll(), {{TouchPhase::Began, 458, 240, InputEvent::Kind::PanelKey},
                          {TouchPhase::Ended, 458, 240, InputEvent::Kind::PanelKey}});
}

TEST_F(WindowInput, HeldKeyKeepsMouseAndFingerOut) {
    key(SDL_KEYDOWN, SDL_SCANCODE_E);
    mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    mouseButton(SDL_MOUSEBUTTONUP, 100, 100);
    finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    key(SDL_KEYUP, SDL_SCANCODE_E);
    expectEvents(poll(), {{TouchPhase::Began, 458, 240, InputEvent::Kind::PanelKey},
                          {TouchPhase::Ended, 458, 240, InputEvent::Kind::PanelKey}});
}

TEST_F(WindowInput, ClosingTheWindowEndsPolling) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 480, 370);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    std::vector<InputEvent> events;
    EXPECT_FALSE(window->poll(events));
    expectEvents(events, {{TouchPhase::Began, 240, 160}});
    EXPECT_FALSE(window->poll(events));
}

TEST_F(WindowInput, PresentsAFrameWithNoView) {
    // Drawing with nothing to draw must work (the first frames before a scene is up).
    window->present(FrameContent{});
    std::vector<InputEvent> events;
    EXPECT_TRUE(window->poll(events));
}

}  // namespace
}  // namespace drift
