/*
 * Writes a trace as text, one JSON object per line, to a named file or, for "-", to standard
 * output, which is never closed here. Until an open succeeds, events are dropped.
 */
#include "platform/trace.h"

namespace drift {

Trace::~Trace() {
    if (out_) std::fflush(out_);
    if (ownsFile_ && out_) std::fclose(out_);
}

bool Trace::open(const std::string& path) {
    if (path == "-") {
        out_ = stdout;
        ownsFile_ = false;
        return true;
    }
    out_ = std::fopen(path.c_str(), "w");
    ownsFile_ = out_ != nullptr;
    return out_ != nullptr;
}

void Trace::emit(const char* ev, nlohmann::json fields) {
    if (!out_) return;
    nlohmann::ordered_json line;
    line["t"] = clock_.nowMs();
    line["ev"] = ev;
    if (fields.is_object())
        for (auto& [key, value] : fields.items()) line[key] = value;
    // An indent of -1 keeps the object on one line, and invalid UTF-8 is replaced because the
    // default handler would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fputs(text.c_str(), out_);
    std::fputc('\n', out_);
}

void Trace::flush() {
    if (out_) std::fflush(out_);
}

}  // namespace drift
