#include "runtime/frame_pacer.h"

#include <algorithm>

namespace drift {

FramePacer::FramePacer(uint64_t ticksPerSecond, int framesPerSecond, int maxFramesBehind)
    : ticksPerSecond_(std::max<uint64_t>(ticksPerSecond, 1)),
      framesPerSecond_(static_cast<uint64_t>(std::max(framesPerSecond, 1))),
      maxLateTicks_(ticksPerSecond_ * static_cast<uint64_t>(std::max(maxFramesBehind, 0)) / framesPerSecond_) {}

uint64_t FramePacer::nextDue(uint64_t now) {
    if (!started_) {
        started_ = true;
        secondStart_ = now;
        frameInSecond_ = 0;
    }
    // Counting whole seconds keeps the products small and lands every 30th frame exactly on a
    // second, so rounding never accumulates.
    if (++frameInSecond_ == framesPerSecond_) {
        secondStart_ += ticksPerSecond_;
        frameInSecond_ = 0;
    }
    const uint64_t due = secondStart_ + frameInSecond_ * ticksPerSecond_ / framesPerSecond_;
    if (now <= due) return due;
    if (now - due > maxLateTicks_) {
        secondStart_ = now;
        frameInSecond_ = 0;
    }
    return now;
}

}  // namespace drift
