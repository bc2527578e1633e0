#pragma once
#include <memory>
#include <optional>

#include "program/command_line.h"

namespace drift {

class Game;

/// The autoplayer as the command line asks for it (--autoplay): it plans a run in a headless game
/// of its own, then plays the plan through the same scripted touches as --input and watches that
/// the run reaches the celebration. Headless, it plans before the game starts; in a window the
/// planning runs in a process of its own, started before anything else, while the window opens at
/// once and plays the touches as the search settles them, standing still with a bar only when the
/// search falls behind. A build that cannot start processes (a browser) has none.
///
/// Each step returns the program's exit status when the program ends there, said on standard
/// error; nothing when it goes on.
class AutoplayRun {
public:
    virtual ~AutoplayRun() = default;
    /// Before the game starts: plans now (headless) or starts the planning process (in a window).
    /// 2 when this build has no autoplayer, 1 when the planning cannot start.
    virtual std::optional<int> start() = 0;
    /// Once the game has started: headless, gives the plan's touches to the game (1 when there is
    /// no plan at all); in a window, has the game play the touches as the search settles them.
    /// Either way watches the game's frames.
    virtual std::optional<int> play(Game& game) = 0;
    /// The program's exit status after the game's run ended with `code`: 1 when an autoplayed run
    /// found no plan to the finish line or ended before the celebration, 0 when the window was
    /// closed while the play waited for the search.
    virtual int finish(int code) const = 0;
};

/// The autoplayer of this build for the command line (which may not ask for one: then each step
/// does nothing).
std::unique_ptr<AutoplayRun> makeAutoplayRun(const CommandLine& line);

}  // namespace drift
