#pragma once
#include <cstdint>

namespace drift {

/// Works out when each frame is due on a monotonic tick counter, for a steady frame rate. Frame
/// n is due at start + n / framesPerSecond seconds, so small delays do not add up; after a stall
/// of more than maxFramesBehind frames the schedule starts again from now instead of rushing
/// through the missed frames. Pure arithmetic: the caller reads the counter and sleeps.
class FramePacer {
public:
    FramePacer(uint64_t ticksPerSecond, int framesPerSecond, int maxFramesBehind = 3);

    /// The tick at which the next frame is due, given the counter now; now itself when the frame
    /// is already late (or the schedule was just reset). The first call starts the schedule.
    uint64_t nextDue(uint64_t now);

private:
    uint64_t ticksPerSecond_;
    uint64_t framesPerSecond_;
    uint64_t maxLateTicks_;
    bool started_ = false;
    uint64_t secondStart_ = 0;  ///< tick at which the current second of the schedule began
    uint64_t frameInSecond_ = 0;
};

}  // namespace drift
