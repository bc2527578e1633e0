#pragma once
#include <cstddef>
#include <string>

namespace drift {

/// What reading a whole file found.
struct WholeFile {
    enum class Status {
        Read,     ///< text holds the content
        Missing,  ///< there is no such file (nor the directory it would be in)
        Failed,   ///< it exists but could not be read whole; error says why
    };
    Status status = Status::Missing;
    std::string text;
    std::string error;  ///< a short reason for Failed: "is a directory", "Permission denied", ...
};

/// What to do with a file larger than the cap.
enum class OverCap {
    Fail,      ///< refuse it: Failed, "is larger than N bytes"
    Truncate,  ///< keep its first maxBytes bytes
};

/// Reads a file whole, for a reader that must never crash or hang on what it finds in a file's
/// place: only a regular file is read (a directory, FIFO, socket or device fails at once, without
/// blocking), never more than maxBytes of it, and an error half way fails the whole read instead of
/// handing back the part read so far.
WholeFile readWholeFile(const std::string& path, std::size_t maxBytes, OverCap overCap = OverCap::Fail);
/// The same for a file named relative to an open directory (openat): the file is found in that
/// directory even after it was renamed or a link to it was turned elsewhere.
WholeFile readWholeFileAt(int dirFd, const std::string& name, std::size_t maxBytes, OverCap overCap = OverCap::Fail);

/// At most maxBytes of text, for quoting a bad line in a message: bytes that are not printable
/// ASCII become '?', and a longer text is cut with "..." after it.
std::string quotePiece(const std::string& text, std::size_t maxBytes = 60);

}  // namespace drift
