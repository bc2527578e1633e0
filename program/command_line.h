#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/input_script.h"
#include "autoplay/autoplayer.h"

namespace drift {

/// Everything the command line asks for.
struct CommandLine {
    GameOptions game;
    /// Read from the files the command line names (--input, --screenshot) before anything starts.
    std::vector<ScriptedTouch> touches;
    std::string autoplay;  ///< "normal", "blind", or empty for none
    int autoplayJobs = 2;
    AutoplayOptions autoplayOptions;  ///< as far as the command line sets them (the search's budget)
};

/// Reads the command line, then what it names: the game's files (found next to the program, under
/// DRIFTBLOCK_ROOT or in the source folder of a build tree), the input script and the screenshots.
/// Returns the exit status when the program ends here: 0 after --help or --version, 2 for a bad
/// command line or a bad input file, 1 when the game's files cannot be found (each said on
/// standard error).
std::optional<int> readCommandLine(int argc, char** argv, CommandLine& line);

}  // namespace drift
