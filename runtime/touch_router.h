#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/display.h"

namespace drift {

/// What became of one touch event.
struct TouchOutcome {
    std::string target;  ///< name of the object that handled it; empty when none did
    bool tap = false;    ///< true when it completed a tap
};

/// Delivers finger events to a view's objects as the device's touch input does. Touch events go to
/// the topmost visible object under the finger that takes touches, and on down the stack while no
/// handler reports them as handled. Taps are recognised apart: a touch that goes down on an object
/// with a tap handler and comes up again on that same object, acting when the finger lifts.
///
/// A touch belongs to the scene entry it went down in: its later events (moves, the lift) reach no
/// object of any other entry, so one finger held on a button can never act in the scene that the
/// button led to. A scene listens only to touches that began in it.
class TouchRouter {
public:
    /// Delivers the event to the view. `entry` tells one entry of a scene from the next: moves and
    /// lifts of a touch that went down in another entry are dropped, and a tap never completes on a
    /// scene that was rebuilt in between. `accepting` says whether handlers may still act (false
    /// once a scene change has started).
    TouchOutcome deliver(View& view, uint64_t entry, const TouchEvent& event, const std::function<bool()>& accepting);
    /// Forgets the touch that is down: none of its later events reaches any object, and its lifting
    /// completes no tap. For a touch that went down where no scene takes touches (during a scene
    /// change, on an advert).
    void forget() {
        tapCandidate_ = nullptr;
        touchDown_ = false;
    }

private:
    const DisplayObject* tapCandidate_ = nullptr;
    uint64_t tapEntry_ = 0;
    bool touchDown_ = false;   ///< a touch went down in a scene and has not lifted
    uint64_t touchEntry_ = 0;  ///< the entry it went down in
};

}  // namespace drift
