#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "level/level_record.h"

namespace drift {

/// A layout file that cannot be used. The message names the file and, where there is one, the
/// record ("record INDEX (NAME)", INDEX counted from 0) and the field or rule it breaks.
class LayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads a layout file (a JSON array of level object records) without checking the level's rules.
/// @throws LayoutError for an unreadable file, invalid JSON (with its byte position), a record that
/// is not an object, a missing field, a field of the wrong type or an unknown kind, direction or
/// state. Fields it does not know are ignored.
std::vector<LevelRecord> readLayoutRecords(const std::string& path);

/// Reads a layout file and checks it against the level's rules (checkLayout).
/// @throws LayoutError as readLayoutRecords does, and for the first rule the layout breaks.
std::vector<LevelRecord> loadLayout(const std::string& path);

}  // namespace drift
