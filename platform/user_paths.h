#pragma once
#include <string>
#include <vector>

namespace drift {

/// The per-user data directory of the game, $XDG_DATA_HOME/driftblock/ (by default
/// ~/.local/share/driftblock/), created when missing; "" when there is none.
std::string defaultDataDir();

/// The folder that holds the game's own files, and every place looked at.
struct GameRoot {
    std::string dir;                  ///< "" when no place holds the game's files
    std::vector<std::string> looked;  ///< the places looked at, in order
};

/// Name of the file a build tree puts next to the program, holding the source folder's path. It
/// is never installed, so an installed program only looks relative to itself.
inline constexpr const char* sourceRootFileName = "driftblock-source-root";

/// Finds the game's files: rootOverride (DRIFTBLOCK_ROOT) when it is not empty, taken as it is;
/// otherwise the first of programDir itself, programDir/../share/driftblock,
/// programDir/../share/games/driftblock (a Debian package's place, beside /usr/games) and the
/// source folder named in programDir's sourceRootFileName that holds every one of markers (paths
/// relative to the folder, each a file or a folder). programDir is the folder of the running
/// program, with or without a trailing '/'.
GameRoot findGameRoot(const std::vector<std::string>& markers, const std::string& rootOverride,
                      const std::string& programDir);

/// findGameRoot for the running program: DRIFTBLOCK_ROOT and SDL's base path.
GameRoot findGameRoot(const std::vector<std::string>& markers);

/// Hides the device's status bar for the life of the application; a desktop has none.
void hideStatusBar();

}  // namespace drift
