#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/input_script.h"

namespace drift {

class Game;

/// The play mode the autoplayer chooses on the menu.
enum class AutoplayMode { Normal, Blind };

/// "normal" or "blind"; nothing for any other word.
std::optional<AutoplayMode> parseAutoplayMode(const std::string& word);

/// How the autoplayer searches.
struct AutoplayOptions {
    std::string rootDir;  ///< where assets/ and level/ are, as for the game itself
    AutoplayMode mode = AutoplayMode::Normal;
    int jobs = 2;  ///< look-ahead children running at one time; the plan does not depend on it
    /// Frames of the game that the whole search may simulate, look-ahead included. Counting work
    /// instead of wall-clock time keeps the outcome the same on any machine.
    uint64_t frameBudget = 60'000'000;
    /// Receives a line of progress now and then; may be empty. Called from the search processes.
    std::function<void(const std::string&)> progress;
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
    std::string error;             ///< set when the search itself could not run
};

/// Searches for the touches that play the level of the mode from start-up to the finish line.
///
/// The search runs its own headless game (silent audio, a scratch documents directory that is
/// removed afterwards) in child processes: at every decision it forks one child per candidate
/// sequence of touches, lets each play on for a short horizon and keeps the best; when every
/// candidate dies it goes back to a saved earlier state (a forked process that waits) and tries
/// other touches from there. The game is deterministic, so the same touches given to a fresh game
/// play out the same way.
/// @warning Forks the calling process: call it before a window or an audio device is opened.
AutoplayPlan planAutoplay(const AutoplayOptions& options);

/// Follows a played run frame by frame and tells whether it reached the celebration of the mode.
class AutoplayWatch {
public:
    explicit AutoplayWatch(AutoplayMode mode);
    /// Looks at the game once; call it every frame (the game's frame hook).
    void observe(Game& game);
    bool celebrated() const { return celebrated_; }

private:
    std::string celebration_;
    bool celebrated_ = false;
};

}  // namespace drift
