#pragma once
#include <sys/types.h>

#include <string>

#include "autoplay/autoplayer.h"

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

    /// Starts planning with the options (their progress lines are printed on stderr as well). False,
    /// with a reason in error, when the process cannot be started.
    bool start(AutoplayOptions options, std::string& error);
    /// Takes in what the planning process has said so far, without waiting. True once the plan is
    /// complete (or the process is gone).
    bool poll();
    /// The share of the level that the plan covers so far, in percent (the level's own progress at
    /// the search's furthest point).
    int percent() const { return percent_; }
    /// The plan, once poll() returned true; its error says so when there is none.
    AutoplayPlan take();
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
    bool gotPlan_ = false;
};

}  // namespace drift
