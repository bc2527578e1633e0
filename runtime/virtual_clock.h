#pragma once
#include <cstdint>

namespace drift {

/// The game's only clock: it advances in fixed frames of 1/30 s and never reads the wall clock,
/// so the same inputs always give the same run.
class VirtualClock {
public:
    static constexpr int framesPerSecond = 30;

    /// Virtual milliseconds since start-up, rounded down to whole milliseconds.
    int64_t nowMs() const { return frame_ * 1000 / framesPerSecond; }
    /// Number of frames run so far.
    int64_t frame() const { return frame_; }
    /// Moves the clock on by one frame (1000/30 ms).
    void advanceFrame() { ++frame_; }

private:
    int64_t frame_ = 0;
};

}  // namespace drift
