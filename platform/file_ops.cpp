/*
 * Passes each call's arguments straight to the POSIX function and its result straight back, with
 * no retry, so a short write or an EINTR reaches the caller as it is.
 */
#include "platform/file_ops.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace drift {

int FileOps::openAt(int dirFd, const char* name, int flags, unsigned mode) {
    return ::openat(dirFd, name, flags, static_cast<mode_t>(mode));
}

long FileOps::write(int fd, const void* data, std::size_t size) {
    return static_cast<long>(::write(fd, data, size));
}

int FileOps::fsync(int fd) {
    return ::fsync(fd);
}

int FileOps::close(int fd) {
    return ::close(fd);
}

int FileOps::renameAt(int fromDir, const char* from, int toDir, const char* to) {
    return ::renameat(fromDir, from, toDir, to);
}

int FileOps::unlinkAt(int dirFd, const char* name, int flags) {
    return ::unlinkat(dirFd, name, flags);
}

// Built on first use, once even when threads race here.
FileOps& FileOps::system() {
    static FileOps calls;
    return calls;
}

}  // namespace drift
