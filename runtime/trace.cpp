/*
 * Writes each event as one JSON line stamped with virtual time, and does nothing while no stream
 * is open. A write or flush failure is remembered in error_, which flush() reports from then on.
 */
#include "runtime/trace.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/warnings.h"

namespace drift {

Trace::~Trace() {
    // Standard output is not closed here, so it needs this flush.
    if (out_) std::fflush(out_);
    if (ownsFile_ && out_) std::fclose(out_);
}

void Trace::failed() {
    // Keeps the first failure only, so a full disk warns once and not on every event.
    if (!error_.empty()) return;
    error_ = std::string("cannot write the trace to ") + (path_ == "-" ? "standard output" : path_) + ": " +
             std::strerror(errno ? errno : EIO);
    warn(error_);
}

Status Trace::open(const std::string& path) {
    path_ = path;
    if (path == "-") {
        out_ = stdout;
        ownsFile_ = false;
        return {};
    }
    out_ = std::fopen(path.c_str(), "w");
    ownsFile_ = out_ != nullptr;
    if (!out_) return Status::failure("cannot write the trace file " + path + ": " + std::strerror(errno));
    return {};
}

void Trace::emit(const char* ev, nlohmann::json fields) {
    if (!out_) return;
    nlohmann::ordered_json line;
    // The ordered object keeps "t" and "ev" at the front of the line.
    line["t"] = clock_.nowMs();
    line["ev"] = ev;
    if (fields.is_object())
        for (auto& [key, value] : fields.items()) line[key] = value;
    // Invalid UTF-8 becomes the replacement character; the default handler would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (std::fputs(text.c_str(), out_) == EOF || std::fputc('\n', out_) == EOF) failed();
}

bool Trace::flush() {
    if (out_ && (std::fflush(out_) != 0 || std::ferror(out_))) failed();
    return error_.empty();
}

std::function<void(const std::string& file, const std::string& text, bool ok)> writeTracer(Trace& trace) {
    // Holds the trace by reference, so the trace must outlive the returned function.
    return [&trace](const std::string& file, const std::string& text, bool ok) {
        nlohmann::json fields = {{"file", file}, {"text", text}};
        if (!ok) fields["ok"] = false;
        trace.emit("write", std::move(fields));
    };
}

}  // namespace drift
