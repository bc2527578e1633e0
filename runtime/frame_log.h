#pragma once
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/result.h"

namespace drift {

/// Writes one line per window frame with wall-clock times, so that pacing and frame costs can be
/// measured from outside: when the frame started (ms since the first frame started), how long its
/// work took before drawing (input, timers, physics), how long drawing and presenting took, and
/// whether a new picture was shown (1) or the frame showed nothing new (0). Times are read from
/// the steady clock and never reach the game logic.
class FrameLog {
public:
    using Clock = std::chrono::steady_clock;

    FrameLog() = default;
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    /// Opens (truncates) the file and writes a header line starting with "#"; the failure names
    /// the file.
    Status open(const std::string& file);
    bool isOpen() const { return file_ != nullptr; }
    /// Writes one frame's line. The file is flushed every second of frames and when closed.
    void frame(Clock::time_point start, Clock::time_point drawStart, Clock::time_point end, bool shown);

private:
    std::FILE* file_ = nullptr;
    Clock::time_point first_{};
    bool started_ = false;
    unsigned lines_ = 0;
};

}  // namespace drift
