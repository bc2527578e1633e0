#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace drift {

/// One-shot timers on the game's single thread. A timer fires on the first frame whose virtual time
/// is at or past its due time; timers due on the same frame fire in the order of their due time,
/// then in the order they were started.
class Timers {
public:
    using Action = std::function<void()>;

    /// Starts a timer of delayMs milliseconds from nowMs. The owner tag lets a scene cancel its
    /// own timers when it is removed.
    void start(int64_t nowMs, int delayMs, Action action, const void* owner = nullptr);
    /// Cancels every pending timer started with this owner.
    void cancelOwner(const void* owner);
    /// Fires every timer due at or before nowMs, including timers that those actions start and
    /// that are already due.
    void runDue(int64_t nowMs);
    /// Number of timers not yet fired.
    size_t pending() const { return timers_.size(); }
    /// Due time of the earliest timer not yet fired; nothing when none is.
    std::optional<int64_t> nextDueMs() const {
        if (timers_.empty()) return std::nullopt;
        return timers_.begin()->first.first;
    }

private:
    struct Entry {
        Action action;
        const void* owner;
    };
    std::map<std::pair<int64_t, uint64_t>, Entry> timers_;
    uint64_t nextSerial_ = 0;
};

}  // namespace drift
