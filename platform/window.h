#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/result.h"
#include "platform/touch_phase.h"

namespace drift {

class Fonts;

/// What a key or a controller button asks for, whichever key or button it is. The four play
/// actions come first: a press begins one and its release ends it.
enum class Action {
    JumpLeft,
    JumpRight,
    MoveLeft,
    MoveRight,
    Back,        ///< Esc, a keyboard's back key, a controller's Back: a phone's back button
    Pause,       ///< P or a controller's Start: pauses a level, starts from the menu
    Fullscreen,  ///< F11 or Alt+Enter: desktop fullscreen on or off
};

/// One input event from the window, with places already mapped into content units.
struct InputEvent {
    enum class Kind {
        Finger,   ///< the mouse or a touch screen: a finger at (x, y)
        Action,   ///< a key or controller button: its action, pressed (Began) or released (Ended)
        Suspend,  ///< the window was minimised or lost the focus
        Resume,   ///< the window is back: shown and focused again
    };
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;
    Kind kind = Kind::Finger;
    Action action = Action::Back;  ///< for Kind::Action

    /// A key or button event.
    static InputEvent of(Action action, TouchPhase phase = TouchPhase::Began) {
        return InputEvent{phase, 0, 0, Kind::Action, action};
    }
};

/// True for the four play actions (jump and move, left and right), which a window gives only while
/// they are active; false for the back button and fullscreen, which act everywhere.
constexpr bool isPlayAction(Action action) {
    return action == Action::JumpLeft || action == Action::JumpRight || action == Action::MoveLeft ||
           action == Action::MoveRight;
}

/// Where the content area lands in a window: a rectangle in whole window pixels, and the window
/// pixels per content unit.
struct ContentPlacement {
    int x = 0, y = 0;
    int width = 0, height = 0;
    float scale = 0;
};

/// How the window opens and lays out its content.
struct WindowOptions {
    bool fullscreen = false;  ///< desktop fullscreen from the start
    /// The id of the program's desktop entry (its file name less ".desktop"). A Wayland compositor
    /// finds a window's entry, icon and name by the window's app id, which SDL otherwise takes
    /// from the program's file name; an app id the environment sets already is left as it is.
    std::string appId;
    int width = 0, height = 0;                  ///< the window's size when it opens
    int minimumWidth = 0, minimumHeight = 0;    ///< the smallest size it may be given
    float contentWidth = 0, contentHeight = 0;  ///< the content area's size in content units
    /// Where the content area lands in a window of the given size in pixels (at least 1 x 1). The
    /// mouse and fingers are mapped into content units through the same rectangle.
    std::function<ContentPlacement(int windowWidth, int windowHeight)> placeContent;
    /// The tick of the steady clock (nanoseconds) at which the next frame is due, given the tick
    /// now; none: every frame is due at once.
    std::function<uint64_t(uint64_t nowNs)> nextFrameDue;
    /// The time between two frames of that schedule, in nanoseconds.
    uint64_t framePeriodNs = 0;
    /// The window's icon: a picture file under the asset directory; none when empty.
    std::string iconFile;
};

/// The desktop window: a resizable SDL window whose content area is drawn into one target texture
/// and copied once, scaled, into the rectangle the options place it in. Mouse and touch arrive as
/// one finger (where the build says so, every finger on a touch screen as its own); keys and game
/// controllers as actions (see Action), the play actions taking the one touch as a finger would.
/// Minimising the window or taking the focus away suspends the game, as a phone app is suspended.
class GameWindow {
public:
    virtual ~GameWindow() = default;
    /// Opens the window; the failure says why it cannot.
    static Result<std::unique_ptr<GameWindow>> open(const std::string& title, const std::string& assetDir,
                                                    const Fonts& fonts, const WindowOptions& options);

    /// Collects pending input as events in content units. Returns false once the user closed the
    /// window.
    virtual bool poll(std::vector<InputEvent>& events) = 0;
    /// Whether the play actions are active (the game is in play). Only then do the keys and
    /// controller buttons of the play actions give events, and only then is the mouse cursor hidden
    /// over the content area after a second without motion. While they do not act, a press gives
    /// no event and leaves the mouse and touches free.
    virtual void setPlayActionsActive(bool active) = 0;
    /// Whether every finger on a touch screen is a touch of its own (true) or the first finger
    /// down holds the one touch until it lifts (false). Starts as everyFingerIsATouch() says.
    virtual void setEveryFingerATouch(bool separate) = 0;
    /// True while the window shows in desktop fullscreen.
    virtual bool fullscreen() const = 0;
    /// Switches desktop fullscreen on or off.
    virtual void setFullscreen(bool on) = 0;
    /// Draws one frame and shows it, unless it would show nothing new: false then (and when it
    /// cannot draw), true when a new picture was shown.
    virtual bool present(const FrameContent& frame) = 0;
    /// Visible screen height in content units for the window's current size: its height over the
    /// placement's scale.
    virtual float visibleHeight() const = 0;
    /// Sleeps until the next frame is due (as the options say), or until input
    /// arrives, whichever comes first. True when the frame is due; false when events are waiting
    /// (poll them, then call again), so that a key press is acted on without waiting for the frame.
    virtual bool waitForNextFrame() = 0;
    /// Sleeps until an event arrives or timeoutMs has passed, for a suspended game, which runs no
    /// frames and so has nothing to pace.
    virtual void waitForEvent(int timeoutMs) = 0;
    /// Sleeps, for a game where nothing moves, until an event arrives or the next `frames` frames
    /// of the schedule have come due, whichever is first. Returns how many came due meanwhile (0
    /// when an event came before the next one): the caller runs them at once, the last one drawn,
    /// and the schedule goes on after them as if each had run at its time.
    virtual int64_t sleepFrames(int64_t frames) = 0;
};

/// Whether this build takes every finger as a touch of its own: in a phone's browser two thumbs
/// down at once are two touches; on the desktop one finger at a time holds the touch.
bool everyFingerIsATouch();

/// Whether the window asks its GL driver for its name, so as to leave a driver that draws on the
/// CPU for SDL's own software renderer. On the desktop it does; in a browser the GL is the page's
/// WebGL, which the browser runs as it sees fit, and asking would need a dynamic loader the page
/// has not got.
bool asksGlDriverName();

/// Draws the content area of a frame with a software renderer (no window needed) and saves it as
/// a PNG of one pixel per content unit. The failure says why it was not saved.
Status saveScreenshot(const FrameContent& frame, const std::string& assetDir, const Fonts& fonts,
                      const std::string& file);

}  // namespace drift
