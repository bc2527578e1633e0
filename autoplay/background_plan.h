#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "autoplay/autoplayer.h"
#include "platform/result.h"

namespace drift {

/// Plans a run in a process of its own, so that a window can open at once and show how far the
/// planning has come while it runs. The process is forked before anything else starts: no window,
/// no audio device and no other thread yet, as the search requires of the process it forks.
class BackgroundPlan {
public:
    BackgroundPlan() = default;
    ~BackgroundPlan();
    BackgroundPlan(const BackgroundPlan&) = delete;
    BackgroundPlan& operator=(const BackgroundPlan&) = delete;

    /// Starts planning with the options; their progress function, when there is one, is called with
    /// every progress line in the planning process. The failure says why the process cannot start.
    Status start(AutoplayOptions options);
    /// Takes in what the planning process has said so far, without waiting. True once the plan is
    /// complete (or the process is gone).
    bool poll();
    /// The share of the level that the plan covers so far, in percent (the level's own progress at
    /// the search's furthest point).
    int percent() const { return percent_; }
    /// The touches of the plan settled so far, in order: the search can no longer change them, and
    /// a plan that reaches the finish line begins with them.
    const std::vector<ScriptedTouch>& settled() const { return settled_; }
    /// Every touch before this virtual time is settled (0 until the search has said so).
    int64_t settledMs() const { return settledMs_; }
    /// The plan, once poll() returned true; the failure says why there is none.
    Result<AutoplayPlan> take();
    /// Stops the planning at once.
    void cancel();

    /// The level's percentage that a progress line of the search reports ("..., 42%, ..."); -1
    /// when it names none.
    static int percentIn(const std::string& line);

private:
    void takeLine(const std::string& line);

    pid_t child_ = -1;
    int fd_ = -1;
    std::string pending_;
    int percent_ = 0;
    bool done_ = false;
    AutoplayPlan plan_;
    std::vector<ScriptedTouch> settled_;
    int64_t settledMs_ = 0;
    size_t settledLeft_ = 0;  ///< touch lines still to come of the last "settled" line
    std::string failure_;     ///< why the planning gave no plan
    bool gotPlan_ = false;
};

}  // namespace drift
