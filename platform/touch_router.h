#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/display.h"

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
class TouchRouter {
public:
    /// Delivers the event to the view. `entry` tells one entry of a scene from the next, so a tap
    /// never completes on a scene that was rebuilt in between. `accepting` says whether handlers may
    /// still act (false once a scene change has started).
    TouchOutcome deliver(View& view, uint64_t entry, const TouchEvent& event, const std::function<bool()>& accepting);
    /// Forgets a touch that went down, so its lifting completes no tap.
    void forget() { tapCandidate_ = nullptr; }

private:
    const DisplayObject* tapCandidate_ = nullptr;
    uint64_t tapEntry_ = 0;
};

}  // namespace drift
