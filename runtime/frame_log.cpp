#include "runtime/frame_log.h"

namespace drift {

namespace {
double msBetween(FrameLog::Clock::time_point from, FrameLog::Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}
}  // namespace

FrameLog::~FrameLog() {
    if (file_) std::fclose(file_);
}

Status FrameLog::open(const std::string& file) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) return Status::failure("cannot write the frame log " + file);
    std::fputs("# start_ms work_ms present_ms shown\n", file_);
    return {};
}

void FrameLog::frame(Clock::time_point start, Clock::time_point drawStart, Clock::time_point end, bool shown) {
    if (!file_) return;
    if (!started_) {
        started_ = true;
        first_ = start;
    }
    std::fprintf(file_, "%.3f %.3f %.3f %d\n", msBetween(first_, start), msBetween(start, drawStart),
                 msBetween(drawStart, end), shown ? 1 : 0);
    // A line a frame is cheap to buffer; a flush a second keeps the file useful to a reader that
    // looks while the game still runs.
    if (++lines_ % 30 == 0) std::fflush(file_);
}

}  // namespace drift
