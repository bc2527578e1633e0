#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "platform/result.h"
#include "scene/routes.h"
#include "stats/play_mode.h"

namespace drift {

class Game;

/// "normal" or "blind"; nothing for any other word.
std::optional<PlayMode> parseAutoplayMode(const std::string& word);

/// How the autoplayer searches.
struct AutoplayOptions {
    std::string rootDir;               ///< where assets/ and level/ are, as for the game itself
    PlayMode mode = PlayMode::Normal;  ///< the mode the autoplayer chooses on the menu
    int jobs = 2;                      ///< look-ahead children running at one time; the plan does not depend on it
    /// Work the whole search may do, in frames of play: every frame a look-ahead child plays, and
    /// 30 more for starting each child (about what a fork costs). Counting work instead of time
    /// keeps the outcome the same on any machine. A whole plan took about a million here, under a
    /// minute on two cores; the default allows four times that.
    uint64_t frameBudget = 4'000'000;
    /// Where the search's choices start; other seeds find other plans.
    uint64_t seed = 1;
    /// Receives a line of progress now and then; may be empty. Called in the calling process.
    std::function<void(const std::string&)> progress;
    /// Receives, now and then, every touch of the plan that the search can no longer change: all
    /// those before settledMs (it grows from call to call). A plan that reaches the finish line
    /// begins with them, so a window can play them while the search goes on. May be empty.
    std::function<void(const std::vector<ScriptedTouch>& touches, int64_t settledMs)> settled;
    /// Run the search in the search program (driftblock-planner, found beside the running program
    /// or in ../libexec/driftblock/) when there is one: it maps only what a headless game needs,
    /// so its thousands of look-ahead forks cost far less. The plan is the same either way.
    bool separateProgram = true;
};

/// What the search found.
struct AutoplayPlan {
    /// Every touch from start-up on (the menu button, then the side panels), in input script form.
    std::vector<ScriptedTouch> touches;
    bool finished = false;  ///< the touches carry the player block to the finish line
    /// Virtual time of the finish contact; for an unfinished plan, how long its play lasts.
    int64_t endMs = 0;
    uint64_t framesSimulated = 0;  ///< work done by the search
    int backtracks = 0;            ///< times the search went back to an earlier state
};

/// Searches for the touches that play the level of the mode from start-up to the finish line.
///
/// The search runs its own headless game (silent audio, documents kept in memory only, so nothing
/// is written to disk) in child processes. Every few frames it decides what the block should do
/// next: it forks one look-ahead child per candidate (hover about one of a spread of points, or
/// rest and touch nothing), lets each play on for 1.8 s and keeps the one that stays farthest from
/// the spike walls and armed hazards. When every candidate dies it goes back to a saved earlier
/// state (a forked copy that waits on a pipe) and tries other points from there. The game is
/// deterministic, so the same touches given to a fresh game play out the same way; the plan
/// depends on the options and the game only, never on timing or on the number of jobs.
/// @warning Forks the calling process, and reaps every child process of the caller until it
/// returns: call it before a window or an audio device is opened, and with no other children.
/// The failure says why the search itself could not run.
Result<AutoplayPlan> planAutoplay(const AutoplayOptions& options);

/// The search itself, run in this process: what the search program runs. Writes the search's
/// messages to resultFd and ends when the other end of lifelineFd closes; never returns.
[[noreturn]] void runAutoplaySearch(const AutoplayOptions& options, int resultFd, int lifelineFd);

/// Follows a played run frame by frame and tells whether it reached the celebration of the mode.
class AutoplayWatch {
public:
    explicit AutoplayWatch(PlayMode mode);
    /// Looks at the game once; call it every frame (the game's frame hook).
    void observe(Game& game);
    bool celebrated() const { return celebrated_; }

private:
    Route celebration_;
    bool celebrated_ = false;
};

}  // namespace drift
