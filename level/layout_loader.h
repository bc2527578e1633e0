#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "level/level_record.h"
#include "platform/parse_error.h"

namespace drift {

/// A layout file that cannot be used. The message names the file and, where there is one, the
/// record ("record INDEX (NAME)", INDEX counted from 0) and the field or rule it breaks. A parse
/// error like any other: the program's edge reports it.
class LayoutError : public ParseError {
public:
    using ParseError::ParseError;
};

/// The largest layout file read, in bytes; the level's own is under 100 KB.
inline constexpr std::size_t maxLayoutBytes = 4 * 1024 * 1024;
/// How deep arrays and objects may nest in a layout file; the level's own nests two deep.
inline constexpr std::size_t maxLayoutDepth = 32;

/// Reads a layout file (a JSON array of level object records) without checking the level's rules.
/// Only a regular file of at most maxLayoutBytes is read, so a directory, FIFO or device in its
/// place fails at once.
/// @throws LayoutError for a file that is missing, unreadable, not a regular file or too large,
/// nesting deeper than maxLayoutDepth, invalid JSON (with its byte position), a record that
/// is not an object, a missing field, a field of the wrong type or an unknown kind, direction or
/// state. Fields it does not know are ignored.
std::vector<LevelRecord> readLayoutRecords(const std::string& path);

/// Reads the records from the text of a layout file as readLayoutRecords does; path stands for the
/// file in messages.
std::vector<LevelRecord> parseLayoutRecords(const std::string& content, const std::string& path);

/// Reads a layout file and checks it against the level's rules (checkLayout).
/// @throws LayoutError as readLayoutRecords does, and for the first rule the layout breaks.
std::vector<LevelRecord> loadLayout(const std::string& path);

}  // namespace drift
