#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"

namespace drift {

class AdClient;
class Fonts;

/// One input event from the window, with places already mapped into content units.
struct InputEvent {
    enum class Kind {
        Finger,    ///< the mouse or a touch screen: a finger at (x, y)
        PanelKey,  ///< a key standing in for a finger on the side panel at (x, y)
    };
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;
    Kind kind = Kind::Finger;
};

/// What one frame shows: the scene's display list, the darkness of a running fade, the adverts.
struct FrameContent {
    const View* view = nullptr;
    float fadeDarkness = 0;
    const AdClient* ads = nullptr;
};

/// The default window: taller than 3:2, so the letterbox leaves a band below the content area
/// where the banner advert sits.
constexpr int defaultWindowWidth = 960;
constexpr int defaultWindowHeight = 740;

/// Height of the visible screen in content units for a window of the given size in pixels,
/// with the 480 x 320 content area letterboxed into it.
float visibleHeightFor(int windowWidth, int windowHeight);

/// The desktop window: a resizable SDL window whose 480 x 320 content area is drawn into one
/// target texture and copied once, scaled, into a letterboxed viewport. Mouse, touch and the
/// keyboard all arrive as one finger.
class GameWindow {
public:
    virtual ~GameWindow() = default;
    /// Opens the window; null (with a reason in error) when it cannot.
    static std::unique_ptr<GameWindow> open(const std::string& title, const std::string& assetDir, const Fonts& fonts,
                                            std::string& error);

    /// Collects pending input as events in content units. Returns false once the user closed the
    /// window.
    virtual bool poll(std::vector<InputEvent>& events) = 0;
    /// Whether the panel keys act at all (only where the side panels are). While they do not, a
    /// key press gives no event and leaves the mouse and touches free.
    virtual void setPanelKeys(bool active) = 0;
    /// Draws one frame and shows it, unless it would show nothing new: false then (and when it
    /// cannot draw), true when a new picture was shown.
    virtual bool present(const FrameContent& frame) = 0;
    /// Visible screen height in content units for the window's current size.
    virtual float visibleHeight() const = 0;
    /// Sleeps until the next frame is due, pacing the game at 30 frames a second.
    virtual void waitForNextFrame() = 0;
};

/// Draws the content area of a frame with a software renderer (no window needed) and saves it as
/// a 480 x 320 PNG. Returns false with a reason in error when it cannot.
bool saveScreenshot(const FrameContent& frame, const std::string& assetDir, const Fonts& fonts, const std::string& file,
                    std::string& error);

/// Makes the SDL_mixer audio backend; null (with a reason in error) when no audio device opens.
class AudioBackend;
std::unique_ptr<AudioBackend> makeMixerAudio(std::string& error);

}  // namespace drift
