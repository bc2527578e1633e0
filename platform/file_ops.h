#pragma once
#include <cstddef>

namespace drift {

/// The file-system calls that change a documents directory, one virtual function each, so that a
/// test can stand between them and the disk: record them, fail one, or stop every call after one
/// as a crash would. Each does what the system call of the same name does, errno included.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual int openAt(int dirFd, const char* name, int flags, unsigned mode);
    virtual long write(int fd, const void* data, std::size_t size);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int renameAt(int fromDir, const char* from, int toDir, const char* to);
    virtual int unlinkAt(int dirFd, const char* name, int flags);

    /// The calls themselves.
    static FileOps& system();
};

}  // namespace drift
