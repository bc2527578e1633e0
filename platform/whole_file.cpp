/*
 * Reads a regular file into memory under a size cap, and makes text fit to quote in messages. Both
 * read functions share one path: open, check the type on the open descriptor, refuse early by
 * size, then read in blocks and check the size again. Each return after a successful open closes
 * the descriptor first.
 */
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace drift {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a directory";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISSOCK(mode)) return "is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    return "is not a regular file";
}

WholeFile failed(std::string error) {
    WholeFile result;
    result.status = WholeFile::Status::Failed;
    result.error = std::move(error);
    return result;
}

}  // namespace

WholeFile readWholeFile(const std::string& path, std::size_t maxBytes, OverCap overCap) {
    return readWholeFileAt(AT_FDCWD, path, maxBytes, overCap);
}

WholeFile readWholeFileAt(int dirFd, const std::string& path, std::size_t maxBytes, OverCap overCap) {
    // c_str() would end at an embedded NUL, so a different, shorter name would be opened.
    if (path.find('\0') != std::string::npos) return failed("is not a usable file name");
    // Non-blocking so that a FIFO or a device put in place of a file cannot hang the reader; for a
    // regular file the flag changes nothing.
    const int fd = ::openat(dirFd, path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return WholeFile{};
        return failed(std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        // The reason is taken before close, which may change errno.
        const std::string error = std::strerror(errno);
        ::close(fd);
        return failed(error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return failed(kindOf(info.st_mode));
    }
    const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
    // The size is known only for this moment, so the file may still grow; the check after the loop
    // catches that.
    if (overCap == OverCap::Fail && static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return failed(tooLarge);
    }

    WholeFile result;
    result.status = WholeFile::Status::Read;
    if (info.st_size > 0) result.text.reserve(std::min<std::size_t>(maxBytes, static_cast<std::size_t>(info.st_size)));
    char buffer[16384];
    // One byte past the cap tells a file that grew past it from one that ends there.
    const std::size_t limit = overCap == OverCap::Fail ? maxBytes + 1 : maxBytes;
    // With a cap of 100, Fail reads up to 101 bytes, and holding 101 means too large; Truncate
    // stops at 100.
    while (result.text.size() < limit) {
        const std::size_t want = std::min(sizeof buffer, limit - result.text.size());
        const ssize_t got = ::read(fd, buffer, want);
        if (got < 0) {
            // A signal interrupted the read before it delivered anything, so it is simply tried
            // again.
            if (errno == EINTR) continue;
            const std::string error = std::strerror(errno);
            ::close(fd);
            return failed(error);
        }
        if (got == 0) break;
        result.text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (result.text.size() > maxBytes) return failed(tooLarge);
    return result;
}

std::string quotePiece(const std::string& text, std::size_t maxBytes) {
    std::string piece;
    const std::size_t shown = std::min(text.size(), maxBytes);
    piece.reserve(shown + 3);
    for (std::size_t i = 0; i < shown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        piece += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    // The dots come on top of the cap: 70 bytes with a cap of 60 give 63.
    if (text.size() > maxBytes) piece += "...";
    return piece;
}

}  // namespace drift
