#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "level/level_data.h"
#include "platform/parse_error.h"

namespace drift {

/// The level the game ships, as a folder under the game's root (the folder holding assets/).
inline constexpr const char* shippedLevelFolder = "level/levels/level1";

/// The shipped level's folder under rootDir.
std::string shippedLevelDir(const std::string& rootDir);

/// The largest file of a level folder read, in bytes; the shipped level's largest is under 100 KB.
inline constexpr std::size_t maxLevelFileBytes = 4 * 1024 * 1024;
/// How deep arrays and objects may nest in a level file; the shipped level's nest three deep.
inline constexpr std::size_t maxLevelFileDepth = 32;

/// Reads a level folder (levelFileName, layoutFileName, kindsFileName, triggersFileName) and checks
/// it (checkLevel). Only regular files of at most maxLevelFileBytes are read, so a directory, FIFO
/// or device in a file's place fails at once.
/// @throws ParseError naming the file and, where there is one, the line and the record: a file
/// that is missing, unreadable, too large, too deep or not JSON; a missing field or one of the
/// wrong type or value; and the first rule of checkLevel the level breaks. Fields it does not know
/// are ignored.
LevelData loadLevel(const std::string& folder);

/// Reads the records from the text of a layout file without checking them against a level; path
/// stands for the file in messages.
/// @throws ParseError as loadLevel does for the layout file.
std::vector<LevelRecord> parseLayoutRecords(const std::string& content, const std::string& path);

/// The line (counted from 1) on which each record of a layout file's text begins; empty for a text
/// that is no JSON array. Used to name the line of a record in messages.
std::vector<std::size_t> recordLines(const std::string& content);

}  // namespace drift
