/*
 * Feeds SDL events into a game window and checks the input events its `poll` gives back. The
 * helpers queue raw mouse, finger, key, window and controller events; `poll` turns them into
 * touches in content units or into named actions, and `expectEvents` compares the result in order.
 * By default one source holds the touch at a time, so many tests interleave sources and expect the
 * late ones to be dropped. Separate tests cover opening in fullscreen and the cursor hider, which
 * is given its times as plain numbers and needs no window.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/cursor_hider.h"
#include "platform/fonts.h"
#include "platform/window.h"
#include "runtime/frame_builder.h"
#include "runtime/letterbox.h"
#include "tests/platform/dummy_window.h"
#include "tests/support/case_names.h"

namespace drift {
namespace {

// A real SDL window on SDL's dummy video driver (no display), fed with pushed events.
class WindowInput : public testing::DummyWindowTest {
protected:
    // SDL copies the event into its queue, so a local one is enough. A failed assertion leaves
    // only this helper, not the calling test.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // Positions are window pixels. `which` tells a real mouse from `SDL_TOUCH_MOUSEID`, the id SDL
    // gives to mouse events it makes out of touches.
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
    // Finger positions are fractions of the window size, not pixels: (0.5, 0.5) in the 960 by 740
    // window is the same place as the mouse at (480, 370).
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    // Fills in both the scancode and the key symbol the current layout gives for it. Modifiers
    // stay zero, so a combination such as Alt+Enter needs an event built by hand.
    static void key(Uint32 type, SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        e.key.repeat = repeat ? 1 : 0;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }

    // Returns only what this call produced, as the list starts empty each time. It also expects
    // the window to stay open; a test that closes it calls `window->poll` directly.
    std::vector<InputEvent> poll() {
        std::vector<InputEvent> events;
        EXPECT_TRUE(window->poll(events));
        return events;
    }
};

// Compares phase, place and kind, and the action only where the wanted event is one. Places may
// differ by 0.001 to allow for rounding in the scaling.
void expectEvents(const std::vector<InputEvent>& got, const std::vector<InputEvent>& want) {
    // Asserted before the loop, since a shorter `got` would otherwise be read past its end.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].phase, want[i].phase) << "event " << i;
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << "event " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << "event " << i;
        EXPECT_EQ(got[i].kind, want[i].kind) << "event " << i;
        if (want[i].kind == InputEvent::Kind::Action) {
            EXPECT_EQ(got[i].action, want[i].action) << "event " << i;
        }
    }
}

TEST_F(WindowInput, DefaultWindowLeavesABandBelowTheContent) {
    // The whole window height in content units, bands included: 740 pixels at scale 2 are 370.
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
    // Halve x, and take 50 off y before halving it: (480, 370) gives (240, 160), (482, 374) gives
    // (241, 162) and (480, 10) gives (240, -20). Places outside the content are passed on as they
    // are and not clamped.
    expectEvents(poll(), {{TouchPhase::Began, 240, 160},
                          {TouchPhase::Moved, 241, 162},
                          {TouchPhase::Moved, 240, -20},
                          {TouchPhase::Ended, 240, -20}});
}

TEST_F(WindowInput, OtherButtonsAndTouchMadeMouseEventsAreIgnored) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 480, 370, SDL_BUTTON_RIGHT);
    mouseButton(SDL_MOUSEBUTTONUP, 480, 370, SDL_BUTTON_RIGHT);
    // The finger events behind such a mouse event already give a touch, so taking both would count
    // one finger twice.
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
    // The fractions become pixels first: 0.25 across is 240 pixels, or 120 units, and 1.0 down is
    // 740 pixels, or (740 - 50) / 2 = 345 units. Nothing of finger 8 appears until it goes down
    // again after finger 7 has lifted.
    expectEvents(poll(), {{TouchPhase::Began, 240, 160},
                          {TouchPhase::Moved, 120, 160},
                          {TouchPhase::Ended, 120, 160},
                          {TouchPhase::Began, 0, 345},
                          {TouchPhase::Ended, 0, 345}});
}

TEST_F(WindowInput, EveryFingerItsOwnTouchWhereTheBuildSaysSo) {
    // Lifts the limit of one finger among the fingers only; mouse and keys still have to wait for
    // a moment when no finger is down.
    window->setEveryFingerATouch(true);
    finger(SDL_FINGERDOWN, 7, 0.0f, 0.75f);      // a thumb on the lower left panel
    finger(SDL_FINGERDOWN, 8, 1.0f, 0.75f);      // and one on the lower right, both held
    mouseButton(SDL_MOUSEBUTTONDOWN, 480, 370);  // the mouse waits until every finger is up
    mouseButton(SDL_MOUSEBUTTONUP, 480, 370);
    key(SDL_KEYDOWN, SDL_SCANCODE_Q);  // and so do the keys
    key(SDL_KEYUP, SDL_SCANCODE_Q);
    finger(SDL_FINGERMOTION, 8, 0.5f, 0.75f);
    finger(SDL_FINGERUP, 7, 0.0f, 0.75f);
    // Finger 7 is no longer known after its lift, so neither this move nor the second lift may
    // produce an event or disturb finger 8, which is still down.
    finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);  // lifted: nothing
    finger(SDL_FINGERUP, 7, 0.5f, 0.5f);      // lifted twice: nothing
    finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);    // joins the one still down
    finger(SDL_FINGERUP, 8, 0.5f, 0.75f);
    finger(SDL_FINGERUP, 9, 0.5f, 0.5f);
    mouseButton(SDL_MOUSEBUTTONDOWN, 480, 370);  // every finger up: the mouse is free again
    mouseButton(SDL_MOUSEBUTTONUP, 480, 370);
    // Height 0.75 is 555 pixels, or (555 - 50) / 2 = 252.5 units. `expectEvents` compares no
    // finger number, so the differing places show which touch each event belongs to.
    expectEvents(poll(), {{TouchPhase::Began, 0, 252.5f},
                          {TouchPhase::Began, 480, 252.5f},
                          {TouchPhase::Moved, 240, 252.5f},
                          {TouchPhase::Ended, 0, 252.5f},
                          {TouchPhase::Began, 240, 160},
                          {TouchPhase::Ended, 240, 252.5f},
                          {TouchPhase::Ended, 240, 160},
                          {TouchPhase::Began, 240, 160},
                          {TouchPhase::Ended, 240, 160}});
}

TEST_F(WindowInput, MouseAndFingerDoNotOverlap) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 480, 370);
    finger(SDL_FINGERDOWN, 1, 0.1f, 0.5f);  // ignored while the mouse holds the touch
    key(SDL_KEYDOWN, SDL_SCANCODE_Q);       // ignored too
    // The lift of an ignored finger, like the key release after it, must not end the touch the
    // mouse holds; only the mouse button's own release does that.
    finger(SDL_FINGERUP, 1, 0.1f, 0.5f);
    key(SDL_KEYUP, SDL_SCANCODE_Q);
    mouseButton(SDL_MOUSEBUTTONUP, 480, 370);
    expectEvents(poll(), {{TouchPhase::Began, 240, 160}, {TouchPhase::Ended, 240, 160}});
}

struct KeyCase {
    SDL_Scancode key;
    Action action;
};

// Combines the window fixture with a parameter, so each key runs as a separate test with its own
// window.
class WindowKeys : public WindowInput, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WindowKeys, KeyPressGivesItsActionOnceUntilReleased) {
    const KeyCase& c = GetParam();
    key(SDL_KEYDOWN, c.key);
    // Marked as SDL marks auto-repeat. Without a check of that mark a held key would start its
    // action over and over.
    key(SDL_KEYDOWN, c.key, true);  // auto-repeat: not a new touch
    key(SDL_KEYDOWN, c.key, true);
    key(SDL_KEYUP, c.key);
    expectEvents(poll(), {InputEvent::of(c.action, TouchPhase::Began), InputEvent::of(c.action, TouchPhase::Ended)});
}

// The arrow keys share their actions with A and D. The last argument names each test after its
// key, since gtest needs names that are unique and made of plain characters.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeys,
    ::testing::Values(KeyCase{SDL_SCANCODE_Q, Action::JumpLeft}, KeyCase{SDL_SCANCODE_E, Action::JumpRight},
                      KeyCase{SDL_SCANCODE_A, Action::MoveLeft}, KeyCase{SDL_SCANCODE_D, Action::MoveRight},
                      KeyCase{SDL_SCANCODE_LEFT, Action::MoveLeft}, KeyCase{SDL_SCANCODE_RIGHT, Action::MoveRight}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
        return testing::caseName(SDL_GetScancodeName(info.param.key)) + "Key";
    });

TEST_F(WindowInput, OtherKeysDoNothing) {
    key(SDL_KEYDOWN, SDL_SCANCODE_W);
    key(SDL_KEYUP, SDL_SCANCODE_W);
    key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    key(SDL_KEYUP, SDL_SCANCODE_SPACE);
    expectEvents(poll(), {});
}

TEST_F(WindowInput, ASecondKeyEndsTheFirstKeysTouchAndStartsItsOwn) {
    key(SDL_KEYDOWN, SDL_SCANCODE_Q);
    // The second press produces two events: the end of the jump and then the start of the move. In
    // this order no two key actions are ever held together.
    key(SDL_KEYDOWN, SDL_SCANCODE_D);
    // Must give nothing. If any release ended the current touch, letting go of Q would stop the
    // move while D is still down.
    key(SDL_KEYUP, SDL_SCANCODE_Q);  // its touch has already ended
    key(SDL_KEYUP, SDL_SCANCODE_D);
    expectEvents(
        poll(),
        {InputEvent::of(Action::JumpLeft, TouchPhase::Began), InputEvent::of(Action::JumpLeft, TouchPhase::Ended),
         InputEvent::of(Action::MoveRight, TouchPhase::Began), InputEvent::of(Action::MoveRight, TouchPhase::Ended)});
}

TEST_F(WindowInput, PanelKeysSwitchedOffGiveNothingAndLeaveTheMouseFree) {
    // A press without an action must not claim the touch either, or the mouse click below would be
    // lost.
    window->setPlayActionsActive(false);
    key(SDL_KEYDOWN, SDL_SCANCODE_Q);
    mouseButton(SDL_MOUSEBUTTONDOWN, 480, 370);  // not kept out by the held key
    mouseButton(SDL_MOUSEBUTTONUP, 480, 370);
    key(SDL_KEYUP, SDL_SCANCODE_Q);
    expectEvents(poll(), {{TouchPhase::Began, 240, 160}, {TouchPhase::Ended, 240, 160}});
    // Switched on only after the poll above has taken the queued events, so that all of them were
    // handled with the keys off. Q is up again by then, and E starts fresh.
    window->setPlayActionsActive(true);
    key(SDL_KEYDOWN, SDL_SCANCODE_E);
    key(SDL_KEYUP, SDL_SCANCODE_E);
    expectEvents(poll(), {InputEvent::of(Action::JumpRight, TouchPhase::Began),
                          InputEvent::of(Action::JumpRight, TouchPhase::Ended)});
}

TEST_F(WindowInput, HeldKeyKeepsMouseAndFingerOut) {
    key(SDL_KEYDOWN, SDL_SCANCODE_E);
    // Both halves of the click, and of the finger's touch after it, fall within the key's hold. A
    // stray release among them must not end the key's action early.
    mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    mouseButton(SDL_MOUSEBUTTONUP, 100, 100);
    finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    key(SDL_KEYUP, SDL_SCANCODE_E);
    expectEvents(poll(), {InputEvent::of(Action::JumpRight, TouchPhase::Began),
                          InputEvent::of(Action::JumpRight, TouchPhase::Ended)});
}

TEST_F(WindowInput, EscIsTheBackButtonEverywhere) {
    window->setPlayActionsActive(false);  // unlike the panel keys, it acts on every screen
    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true);  // held: one press
    key(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
    // SDL's code for a back key, such as the one on Android; it gives the same action as Escape.
    key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK);
    key(SDL_KEYUP, SDL_SCANCODE_AC_BACK);
    // Going back is a single event per press: the releases and the repeated press add nothing, so
    // two presses make two events.
    expectEvents(poll(), {InputEvent::of(Action::Back), InputEvent::of(Action::Back)});
}

TEST_F(WindowInput, F11AndAltEnterAskForFullscreenEverywhere) {
    window->setPlayActionsActive(false);  // like the back button, it acts on every screen
    key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    key(SDL_KEYDOWN, SDL_SCANCODE_F11, true);  // held: one press
    key(SDL_KEYUP, SDL_SCANCODE_F11);
    // Built by hand because `key` cannot set a modifier. The plain Enter pushed afterwards differs
    // in lacking Alt, and it is not marked as a repeat, so the missing modifier is what keeps it
    // from counting.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_RETURN;
    e.key.keysym.mod = KMOD_LALT;
    e.key.state = SDL_PRESSED;
    push(e);
    key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);  // Enter alone does nothing
    expectEvents(poll(), {InputEvent::of(Action::Fullscreen), InputEvent::of(Action::Fullscreen)});
    // The press only reports a wish. Whoever reads the events has to call `setFullscreen`, so a
    // poll alone leaves the window mode as it was.
    EXPECT_FALSE(window->fullscreen()) << "the window switches when the game tells it to";
}

TEST_F(WindowInput, SwitchesDesktopFullscreenOnAndOff) {
    EXPECT_FALSE(window->fullscreen());
    window->setFullscreen(true);
    EXPECT_TRUE(window->fullscreen());
    window->setFullscreen(false);
    EXPECT_FALSE(window->fullscreen());
}

// Opens its own window instead of using the fixture, because the option must be set before
// opening. `fonts` is declared first and so is destroyed after the window that was opened with it.
TEST(WindowOpening, FullscreenFromTheStart) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    Fonts fonts;
    const Status opened = fonts.open(*Fonts::findBoldFont());
    ASSERT_TRUE(opened) << opened.error();
    WindowOptions options = letterboxedWindow();
    options.fullscreen = true;
    Result<std::unique_ptr<GameWindow>> made =
        GameWindow::open("driftblock test", DRIFTBLOCK_SOURCE_DIR "/assets", fonts, options);
    ASSERT_TRUE(made) << made.error();
    std::unique_ptr<GameWindow> window = std::move(*made);
    EXPECT_TRUE(window->fullscreen());
    // Drawing a frame without a view must also work when the window never had its normal size.
    window->present(frameOf(nullptr));
}

// The window id stays 0, so the tests using this rely on the window accepting such events without
// matching their id.
void windowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// Being minimised and being out of focus are two separate conditions. Input is suspended while
// either holds, and an event comes only when the combined state changes.
TEST_F(WindowInput, MinimisingOrLosingTheFocusSuspendsUntilBothAreBack) {
    // Phase and place mean nothing for these two kinds, but `expectEvents` compares them all the
    // same, so they are spelled out.
    const auto suspend = InputEvent{TouchPhase::Began, 0, 0, InputEvent::Kind::Suspend};
    const auto resume = InputEvent{TouchPhase::Began, 0, 0, InputEvent::Kind::Resume};
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    expectEvents(poll(), {suspend, resume});
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // still suspended: no second event
    // Ends one condition of two, so the first poll gives just the suspend. The resume comes with
    // the focus, in the next poll.
    windowEvent(SDL_WINDOWEVENT_RESTORED);    // shown, but not focused yet
    expectEvents(poll(), {suspend});
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    expectEvents(poll(), {resume});
}

// Controller events as SDL's game controller API delivers them.
void controllerButton(Uint32 type, SDL_JoystickID which, Uint8 button) {
    // `which` is the instance id of the controller. The tests pass numbers of their own choosing
    // without attaching a pad, so the window has to act on these events whether or not it has
    // opened such a controller.
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = which;
    e.cbutton.button = button;
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}
// `value` has SDL's axis range: -32768 to 32767 for a stick, with the middle at 0, and 0 to 32767
// for a trigger.
void controllerAxis(SDL_JoystickID which, Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = axis;
    e.caxis.value = value;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

// `name` becomes part of the test's name, so it has to be unique and free of spaces.
struct ButtonCase {
    const char* name;
    Uint8 button;
    Action action;
};

class ControllerButtons : public WindowInput, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ControllerButtons, PressGivesItsActionOnceUntilReleased) {
    const ButtonCase& c = GetParam();
    controllerButton(SDL_CONTROLLERBUTTONDOWN, 4, c.button);
    controllerButton(SDL_CONTROLLERBUTTONUP, 4, c.button);
    expectEvents(poll(), {InputEvent::of(c.action, TouchPhase::Began), InputEvent::of(c.action, TouchPhase::Ended)});
    // The same press again with the play actions off: these buttons follow the switch just as the
    // panel keys do, and neither press nor release gives an event.
    window->setPlayActionsActive(false);
    controllerButton(SDL_CONTROLLERBUTTONDOWN, 4, c.button);
    controllerButton(SDL_CONTROLLERBUTTONUP, 4, c.button);
    expectEvents(poll(), {});
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ControllerButtons,
    ::testing::Values(ButtonCase{"leftShoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Action::JumpLeft},
                      ButtonCase{"rightShoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Action::JumpRight},
                      ButtonCase{"dpadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, Action::MoveLeft},
                      ButtonCase{"dpadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Action::MoveRight}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

TEST_F(WindowInput, ControllerBackIsTheBackButtonAndStartThePauseKey) {
    // With the play actions off the events below still come, which shows that back and pause do
    // not depend on that switch.
    window->setPlayActionsActive(false);
    for (Uint8 button : {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START}) {
        controllerButton(SDL_CONTROLLERBUTTONDOWN, 2, button);
        controllerButton(SDL_CONTROLLERBUTTONUP, 2, button);
    }
    key(SDL_KEYDOWN, SDL_SCANCODE_P);
    key(SDL_KEYUP, SDL_SCANCODE_P);
    controllerButton(SDL_CONTROLLERBUTTONDOWN, 2, SDL_CONTROLLER_BUTTON_A);  // no meaning
    controllerButton(SDL_CONTROLLERBUTTONUP, 2, SDL_CONTROLLER_BUTTON_A);
    // One event for each press and none for the releases: Back from the first button, Pause from
    // Start and Pause again from the P key. Button A adds nothing.
    expectEvents(poll(), {InputEvent::of(Action::Back), InputEvent::of(Action::Pause), InputEvent::of(Action::Pause)});
}

TEST_F(WindowInput, TriggersAndTheLeftStickPushOncePerTravel) {
    // A trigger creeping in: nothing until half way, then one press however far it goes, released
    // only once it is back below a quarter.
    for (Sint16 v : std::initializer_list<Sint16>{4000, 12000, 17000, 30000, 32767, 12000, 16500, 9000, 7000, 0})
        controllerAxis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, v);
    // Goes past half way, 16384, in one step and straight back to rest, which makes one press and
    // one release. The left trigger above starts at 17000 and ends at 7000, below a quarter, 8192;
    // the dip to 12000 and the rise to 16500 give nothing, because it is still held then.
    controllerAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000);
    controllerAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    expectEvents(
        poll(),
        {InputEvent::of(Action::JumpLeft, TouchPhase::Began), InputEvent::of(Action::JumpLeft, TouchPhase::Ended),
         InputEvent::of(Action::JumpRight, TouchPhase::Began), InputEvent::of(Action::JumpRight, TouchPhase::Ended)});
    // The stick left, back through the middle and over to the right: two pushes.
    for (Sint16 v : std::initializer_list<Sint16>{-5000, -20000, -32768, -3000, 3000, 25000, 20000, 100})
        controllerAxis(1, SDL_CONTROLLER_AXIS_LEFTX, v);
    // The left push starts at -20000 and ends at -3000; the right one starts at 25000, holds at
    // 20000 and ends at 100. The small values of -5000 and 3000 start nothing, so a stick passing
    // through the middle gives no extra event.
    expectEvents(
        poll(),
        {InputEvent::of(Action::MoveLeft, TouchPhase::Began), InputEvent::of(Action::MoveLeft, TouchPhase::Ended),
         InputEvent::of(Action::MoveRight, TouchPhase::Began), InputEvent::of(Action::MoveRight, TouchPhase::Ended)});
    // The stick up and down moves nothing.
    controllerAxis(1, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    controllerAxis(1, SDL_CONTROLLER_AXIS_LEFTY, 0);
    expectEvents(poll(), {});
}

TEST_F(WindowInput, AKeyAndAControllerShareTheOneFinger) {
    controllerButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    mouseButton(SDL_MOUSEBUTTONDOWN, 480, 370);  // kept out while the button is held
    mouseButton(SDL_MOUSEBUTTONUP, 480, 370);
    key(SDL_KEYDOWN, SDL_SCANCODE_D);  // a second press ends the first one's touch
    // This button's touch ended when D went down, so its release gives nothing and the move lasts
    // until D is released.
    controllerButton(SDL_CONTROLLERBUTTONUP, 3, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    key(SDL_KEYUP, SDL_SCANCODE_D);
    expectEvents(
        poll(),
        {InputEvent::of(Action::JumpLeft, TouchPhase::Began), InputEvent::of(Action::JumpLeft, TouchPhase::Ended),
         InputEvent::of(Action::MoveRight, TouchPhase::Began), InputEvent::of(Action::MoveRight, TouchPhase::Ended)});
}

// A controller plugged in while the game runs, through SDL's own joystick and game controller
// layers: SDL's virtual joystick stands in for the pad.
TEST_F(WindowInput, AControllerPluggedInLaterPlaysAndUnpluggingItLiftsItsPress) {
    // The dummy video driver gives no window the keyboard focus, and SDL drops pad events for an
    // application without it unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Zeroed first, so that the fields and callbacks not set here stay empty.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Shifting 1 by the number of buttons and taking 1 away sets exactly one bit per button, from
    // bit 0 up; with 3 buttons it would be 8 - 1 = 7, binary 111. The axes below use the same
    // method.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;  // button i is the pad's button i
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "driftblock test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(device)) << "SDL maps its virtual pad as a game controller";
    // This poll is needed for its effect: it takes SDL's notice of the new device, on which the
    // window opens the pad. The lookup below finds only joysticks that are already open.
    expectEvents(poll(), {});  // the window opens the pad it is told about

    // `device` is an index into the list of attached devices, whereas an open joystick is looked
    // up by its instance id, hence the two steps.
    SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(pad, nullptr) << "the window opened the pad";
    // Only sets the state of the virtual pad. The `SDL_JoystickUpdate` that follows turns the
    // difference into events for the next poll.
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_PRESSED), 0);
    SDL_JoystickUpdate();
    expectEvents(poll(), {InputEvent::of(Action::JumpRight, TouchPhase::Began)});
    // Detached with the button still pressed. The test never releases it, so the end expected
    // below has to come from the pad going away; otherwise the jump would stay held for good.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
    expectEvents(poll(), {InputEvent::of(Action::JumpRight, TouchPhase::Ended)});
}

TEST_F(WindowInput, ClosingTheWindowEndsPolling) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 480, 370);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    std::vector<InputEvent> events;
    // Closing does not throw away what came before it: the press queued ahead of the quit event is
    // still handed over, although `poll` returns false.
    EXPECT_FALSE(window->poll(events));
    expectEvents(events, {{TouchPhase::Began, 240, 160}});
    // Nothing is queued any more, so this shows that the window remembers having been closed.
    EXPECT_FALSE(window->poll(events));
}

TEST_F(WindowInput, PresentsAFrameWithNoView) {
    // Drawing with nothing to draw must work (the first frames before a scene is up).
    window->present(frameOf(nullptr));
    std::vector<InputEvent> events;
    EXPECT_TRUE(window->poll(events));
}

// The cursor during play: hidden over the content area after a second at rest, shown at once on
// motion and whenever the arena is not in play.
TEST(CursorHiding, HidesOverTheArenaAfterASecondAtRest) {
    struct Step {
        const char* what;
        // `Look` does nothing but ask, while the others first tell the hider something. `Move` is
        // a motion over the content and `MoveOut` one outside it.
        enum { Play, Menu, Move, MoveOut, Look } action;
        // Time on the caller's millisecond counter, not the time since the previous step.
        uint32_t ms;
        bool visible;
    };
    const Step steps[] = {
        {"outside play it shows", Step::Look, 5000, true},
        {"play starts", Step::Play, 10000, true},
        {"just under a second at rest", Step::Look, 10999, true},
        {"a second at rest", Step::Look, 11000, false},
        {"the mouse moves", Step::Move, 11500, true},
        {"resting again", Step::Look, 12499, true},
        {"hidden again", Step::Look, 12500, false},
        {"moved into the band outside the content", Step::MoveOut, 13000, true},
        {"resting there", Step::Look, 20000, true},
        {"back over the content", Step::Move, 20000, true},
        {"at rest over the content", Step::Look, 21000, false},
        {"another screen", Step::Menu, 21000, true},
        {"long at rest on it", Step::Look, 60000, true},
        {"play again: the second starts over", Step::Play, 60000, true},
        {"hidden", Step::Look, 61000, false},
    };
    // One hider goes through all the steps, so each row depends on those before it and they cannot
    // be reordered. For example, the motion at 11500 restarts the rest: 12499 is 999 ms later and
    // still shows the cursor, while 12500 is a full second later and hides it.
    CursorHider cursor;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        switch (step.action) {
            case Step::Play: cursor.setInPlay(true, step.ms); break;
            case Step::Menu: cursor.setInPlay(false, step.ms); break;
            case Step::Move: cursor.moved(step.ms, true); break;
            case Step::MoveOut: cursor.moved(step.ms, false); break;
            case Step::Look: break;
        }
        // Asked after every step, with the same time as the action, so motion and a change of
        // screen must take effect at once.
        EXPECT_EQ(cursor.visible(step.ms), step.visible);
    }
}

TEST(CursorHiding, SurvivesTheMillisecondCounterWrapping) {
    CursorHider cursor;
    // This is 256 ms before the 32-bit counter wraps to zero.
    cursor.setInPlay(true, 0xFFFFFF00u);
    EXPECT_TRUE(cursor.visible(0x100u));  // 512 ms later, across the wrap
    // 256 ms up to the wrap and 768 after it make 1024, more than a second. The elapsed time has
    // to come from an unsigned subtraction, which stays right across the wrap; comparing the two
    // times directly would put this one before the start.
    EXPECT_FALSE(cursor.visible(0x300u));
}

}  // namespace
}  // namespace drift
