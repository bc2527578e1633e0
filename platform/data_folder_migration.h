#pragma once
#include <functional>
#include <string>
#include <vector>

namespace drift {

/// What moveDoubledDataFolder did.
struct DataFolderMove {
    std::vector<std::string> moved;  ///< names of the entries moved up, in the order moved
    std::vector<std::string> kept;   ///< names left in the old folder because dataDir has them too
    std::string error;               ///< why the move stopped early; "" when it did not
};

/// Name of the old doubled folder inside the data directory: earlier versions kept their files in
/// <dataDir>/driftblock/.
inline constexpr const char* doubledFolderName = "driftblock";

/// Name of the marker file that says a move out of the doubled folder is under way.
inline constexpr const char* folderMoveMarkerName = ".moving-from-driftblock";

/// Moves the files of an earlier version from <dataDir>/driftblock/ up into dataDir, on the first
/// start when dataDir holds nothing of its own.
///
/// The marker file is written (and synced) before the first entry moves and removed after the
/// last, so a start after an interrupted move finishes it, even though dataDir then already holds
/// some of the files. Each entry moves by one rename, so it is always whole in one of the two
/// folders. An entry whose name dataDir already has stays where it is; the old folder is removed
/// only once it is empty. With dataDir holding files of its own and no marker, nothing is touched.
///
/// afterStep, when given, is called after each step that changes the disk (the marker written,
/// each entry moved, the old folder removed); tests throw from it to interrupt the move.
DataFolderMove moveDoubledDataFolder(const std::string& dataDir, const std::function<void()>& afterStep = {});

}  // namespace drift
