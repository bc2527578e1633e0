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
/// once and shows how far it has come. A build that cannot start processes (a browser) has none.
///
/// Each step returns the program's exit status when the program ends there, said on standard
/// error; nothing when it goes on.
class AutoplayRun {
public:
    virtual ~AutoplayRun() = default;
    /// Before the game starts: plans now (headless) or starts the planning process (in a window).
    /// 2 when this build has no autoplayer, 1 when the planning cannot start.
    virtual std::optional<int> start() = 0;
    /// Once the game has started: in a window, shows the planning until the plan is there (0 when
    /// the window is closed meanwhile); then gives the plan's touches to the game and watches its
    /// frames (1 when there is no plan at all).
    virtual std::optional<int> play(Game& game) = 0;
    /// The program's exit status after the game's run ended with `code`: 1 when an autoplayed run
    /// found no plan to the finish line or ended before the celebration.
    virtual int finish(int code) const = 0;
};

/// The autoplayer of this build for the command line (which may not ask for one: then each step
/// does nothing).
std::unique_ptr<AutoplayRun> makeAutoplayRun(const CommandLine& line);

}  // namespace drift
