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
    /// The move could not be made and nothing of it stayed made: every file is still in the old
    /// folder, which is where this run's values are (the next start tries the move again).
    bool useOldFolder = false;
    /// The move stopped half way and could not be undone (or both folders hold a file of one
    /// name): the files are split between the two folders, each whole in one of them, and the
    /// marker stays so that the next start goes on with the move. Neither folder alone holds this
    /// run's values, so nothing should be saved this run.
    bool split = false;
};

/// Name of the old doubled folder inside the data directory: earlier versions kept their files in
/// <dataDir>/driftblock/.
inline constexpr const char* doubledFolderName = "driftblock";

/// Name of the marker file that says a move out of the doubled folder is under way.
inline constexpr const char* folderMoveMarkerName = ".moving-from-driftblock";

/// Moves the files of an earlier version from <dataDir>/driftblock/ up into dataDir, on the first
/// start when dataDir holds nothing of its own.
///
/// The marker file is written (and synced) before the first entry moves and removed only after
/// the last has moved and the old folder is gone, so a start after an interrupted move finishes
/// it, even though dataDir then already holds some of the files. Each entry moves by one rename,
/// so it is always whole in one of the two folders. A rename that fails (another file system, an
/// I/O error) moves back what this call moved and removes the marker: the old folder then still
/// holds everything (useOldFolder). An entry whose name dataDir already has stays where it is, and
/// so does the marker (split). With dataDir holding files of its own and no marker, nothing is
/// touched.
///
/// afterStep, when given, is called after each step that changes the disk (the marker written,
/// each entry moved, the old folder removed); tests throw from it to interrupt the move.
/// failsToMove, when given, names the entries whose rename fails, as across file systems (tests).
DataFolderMove moveDoubledDataFolder(const std::string& dataDir, const std::function<void()>& afterStep = {},
                                     const std::function<bool(const std::string& name)>& failsToMove = {});

}  // namespace drift
