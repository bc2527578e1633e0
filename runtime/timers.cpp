/*
 * Keeps pending actions in a map keyed by due time and start serial, so its front entry is the
 * next to fire.
 */
#include "runtime/timers.h"

namespace drift {

void Timers::start(int64_t nowMs, int delayMs, Action action, const void* owner) {
    timers_.emplace(std::make_pair(nowMs + delayMs, nextSerial_++), Entry{std::move(action), owner});
}

void Timers::cancelOwner(const void* owner) {
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->second.owner == owner) it = timers_.erase(it);
        else ++it;
    }
}

void Timers::runDue(int64_t nowMs) {
    while (!timers_.empty() && timers_.begin()->first.first <= nowMs) {
        // Taken out and erased before the call, because the action may itself start or cancel
        // timers.
        Action action = std::move(timers_.begin()->second.action);
        timers_.erase(timers_.begin());
        action();
    }
}

}  // namespace drift
