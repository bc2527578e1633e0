#include "platform/warnings.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace drift {

namespace {
// Warnings come from the game thread and from the save thread alike.
std::mutex sinkMutex;
std::function<void(const std::string&)>& currentSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
}  // namespace

void warn(const std::string& message) {
    const std::lock_guard<std::mutex> lock(sinkMutex);
    if (currentSink()) {
        currentSink()(message);
        return;
    }
    std::fprintf(stderr, "driftblock: %s\n", message.c_str());
}

std::function<void(const std::string&)> setWarningSink(std::function<void(const std::string&)> sink) {
    const std::lock_guard<std::mutex> lock(sinkMutex);
    return std::exchange(currentSink(), std::move(sink));
}

}  // namespace drift
