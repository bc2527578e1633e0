#pragma once
#include <string>

namespace drift {

/// Makes what was just written into the documents directory dir survive the program, where the
/// file system itself does not keep it: a browser's files live in memory and are copied into the
/// page's persistent storage here. On the desktop the write itself (fsync and rename) already did
/// that, and this does nothing. Never blocks; never fails in a way the caller could act on.
void persistDocuments(const std::string& dir);

}  // namespace drift
