#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/result.h"
#include "runtime/virtual_clock.h"

namespace drift {

/// Writes the run's trace as JSON Lines: one object per line with the virtual time "t" and the
/// event name "ev". A trace that is not open costs nothing.
class Trace {
public:
    explicit Trace(const VirtualClock& clock) : clock_(clock) {}
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    /// Opens (truncates) the trace file; "-" means standard output. The failure names the file and
    /// says why.
    Status open(const std::string& path);
    /// Why the trace is incomplete, once a write to it failed ("" while all is well). The first
    /// failure is said through warn(); the game plays on.
    const std::string& error() const { return error_; }
    bool enabled() const { return out_ != nullptr; }

    /// Writes one event; fields holds the event's own fields (an object, or null for none).
    void emit(const char* ev, nlohmann::json fields = nullptr);
    /// Hands everything written so far to the file; false when the trace is incomplete.
    bool flush();

private:
    void failed();

    const VirtualClock& clock_;
    std::string path_;
    std::string error_;
    std::FILE* out_ = nullptr;
    bool ownsFile_ = false;
};

/// Traces each write of a file as a "write" event with its file and text; a write that failed
/// carries "ok": false. Given to the documents directory as its write observer.
std::function<void(const std::string& file, const std::string& text, bool ok)> writeTracer(Trace& trace);

}  // namespace drift
