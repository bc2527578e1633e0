#pragma once
#include "runtime/display.h"

namespace drift {

/// What an overlay did with an input event it was given before the scene below.
enum class OverlayAnswer {
    Pass,   ///< not its business: the scene below gets the event as if the overlay were not there
    Take,   ///< used: the scene below never sees it (nor the rest of that touch)
    Close,  ///< used, and the overlay is done: it comes off the stack
};

/// Something shown over the current scene that leaves the scene alive: "tap to resume", a pause
/// menu. The director keeps overlays on a stack. The top one gets every touch and the back button
/// first and is drawn over the scene; pushing and popping one runs none of the scene's steps and no
/// fade, and adds nothing to the trace unless the overlay writes there itself.
class Overlay {
public:
    virtual ~Overlay() = default;
    /// What the overlay draws over the scene.
    virtual const View& view() const = 0;
    /// True while the game stands still under the overlay: the virtual clock, and with it timers,
    /// glides, fades, physics and sound.
    virtual bool holdsClock() const { return true; }
    /// A touch, before the scene gets it.
    virtual OverlayAnswer touch(const TouchEvent& event) = 0;
    /// The back button, before the scene gets it.
    virtual OverlayAnswer back() { return OverlayAnswer::Take; }
};

}  // namespace drift
