#include "platform/documents.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/persistent_storage.h"
#include "platform/warnings.h"
#include "runtime/trace.h"
#include "platform/whole_file.h"

namespace drift {

namespace {

// A name inside the documents directory, never a path that could leave it.
bool isPlainName(const std::string& file) {
    return !file.empty() && file != "." && file != ".." && file.find('/') == std::string::npos &&
           file.find('\0') == std::string::npos;
}

int closeKeepingErrno(int fd) {
    const int saved = errno;
    const int result = ::close(fd);
    errno = saved;
    return result;
}

bool writeAll(int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a directory; the new content is
// in place by then all the same, so this is best effort.
void syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Documents::Documents(std::string dir, Trace* trace, Storage storage)
    : dir_(std::move(dir)),
      trace_(trace),
      storage_(storage),
      warn_([](const std::string& line) { drift::warn(line); }) {}

Documents::~Documents() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

void Documents::setWarningSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> guard(mutex_);
    warn_ = std::move(sink);
}

std::string Documents::temporaryName(const std::string& file) {
    return "." + file + "." + std::to_string(::getpid()) + ".tmp";
}

bool Documents::isTemporaryName(const std::string& name) {
    // ".NAME.PID.tmp", and ".NAME.tmp" as earlier versions of the game named them.
    static const std::string suffix = ".tmp";
    return name.size() > 1 + suffix.size() && name[0] == '.' &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void Documents::warnOnce(std::set<std::string>& said, const std::string& file, const std::string& message) const {
    std::function<void(const std::string&)> warn;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!said.insert(file).second || !warn_) return;
        warn = warn_;
    }
    warn(message);
}

Documents::LockResult Documents::lock(std::string& message) {
    if (storage_ == Storage::Memory) return LockResult::Locked;
    if (dir_.empty()) return LockResult::Unavailable;
    if (lockFd_ >= 0) return LockResult::Locked;
    std::error_code error;
    std::filesystem::create_directories(dir_, error);
    // The directory itself carries the lock, so no extra file appears among the game's files.
    const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        message = "cannot use the data directory " + dir_ + ": " + std::strerror(errno);
        return LockResult::Unavailable;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            message = "the data directory " + dir_ +
                      " is in use by another running game; one directory belongs to one game at a time (close the "
                      "other one, or give this one its own --data-dir)";
            return LockResult::Busy;
        }
        message = "cannot lock the data directory " + dir_ + ": " + std::strerror(why);
        return LockResult::Unavailable;
    }
    lockFd_ = fd;
    removeStaleTemporaries();
    return LockResult::Locked;
}

void Documents::removeStaleTemporaries() const {
    // Only the lock holder writes here, so every temporary file found now was left by a run that
    // died between writing it and renaming it: its content never became the file's value.
    DIR* listing = ::fdopendir(::dup(lockFd_));
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!isTemporaryName(name)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(listing), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) ::unlinkat(::dirfd(listing), name.c_str(), 0);
    }
    ::closedir(listing);
}

DocumentRead Documents::read(const std::string& file) const {
    DocumentRead result;
    if (!isPlainName(file)) return result;
    if (storage_ == Storage::Memory) {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = files_.find(file);
        if (it != files_.end()) result = {DocumentRead::Status::Present, it->second};
        return result;
    }
    if (dir_.empty()) return result;
    if (unreadable(file)) {
        result.status = DocumentRead::Status::Unreadable;
        return result;
    }
    // A value still on its way to the disk is the file's value already.
    if (const WriteQueue* queue = queue_.load()) {
        if (std::optional<std::string> pending = queue->pending(file)) {
            result = {DocumentRead::Status::Present, std::move(*pending)};
            return result;
        }
    }
    const std::string path = (std::filesystem::path(dir_) / file).string();
    WholeFile whole = readWholeFile(path, maxReadBytes, OverCap::Truncate);
    switch (whole.status) {
        case WholeFile::Status::Read:
            result.status = DocumentRead::Status::Present;
            result.text = std::move(whole.text);
            break;
        case WholeFile::Status::Missing: break;
        case WholeFile::Status::Failed:
            result.status = DocumentRead::Status::Unreadable;
            {
                std::lock_guard<std::mutex> guard(mutex_);
                unreadable_.insert(file);
            }
            warnOnce(saidUnreadable_, file,
                     "cannot read " + path + " (" + whole.error +
                         "); its value is unknown and this run leaves the file as it is");
            break;
    }
    return result;
}

bool Documents::unreadable(const std::string& file) const {
    std::lock_guard<std::mutex> guard(mutex_);
    return unreadable_.count(file) != 0;
}

std::optional<std::string> Documents::readText(const std::string& file) const {
    DocumentRead got = read(file);
    if (got.status != DocumentRead::Status::Present) return std::nullopt;
    return std::move(got.text);
}

bool Documents::replace(const std::string& file, const std::string& text) {
    bool ok = false;
    if (!isPlainName(file) || (dir_.empty() && storage_ == Storage::Disk)) {
        // Not a file of the documents directory, or no directory at all: nothing to report.
    } else if (storage_ == Storage::Memory) {
        std::lock_guard<std::mutex> guard(mutex_);
        files_[file] = text;
        ok = true;
    } else if (!unreadable(file)) {  // an unreadable file was reported when the read failed
        if (WriteQueue* queue = queue_.load()) {
            queue->accept(file, text);
            ok = true;
        } else {
            ok = store(file, text);
        }
    }
    if (trace_) {
        nlohmann::json fields = {{"file", file}, {"text", text}};
        if (!ok) fields["ok"] = false;
        trace_->emit("write", std::move(fields));
    }
    return ok;
}

void Documents::setWriteQueue(WriteQueue* queue) {
    queue_ = queue;
}

bool Documents::store(const std::string& file, const std::string& text) {
    std::string error;
    const bool ok = writeAtomically(file, text, error);
    if (!ok)
        warnOnce(saidUnwritable_, file,
                 "cannot save " + (std::filesystem::path(dir_) / file).string() + " (" + error +
                     "); the game plays on without saving it");
    return ok;
}

bool Documents::writeAtomically(const std::string& file, const std::string& text, std::string& error) const {
    std::lock_guard<std::mutex> oneAtATime(writeMutex_);
    auto failWith = [&error](int code) {
        error = std::strerror(code);
        return false;
    };
    std::error_code made;
    std::filesystem::create_directories(dir_, made);
    if (made) {
        error = made.message();
        return false;
    }

    const std::string target = (std::filesystem::path(dir_) / file).string();
    const std::string temporary = (std::filesystem::path(dir_) / temporaryName(file)).string();
    // A temporary file of this process left by an earlier failure is removed first; O_EXCL and
    // O_NOFOLLOW then make sure we write a file of our own, never through a link that something
    // else put there.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return failWith(errno);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return failWith(errno);

    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    if (closeKeepingErrno(fd) != 0 || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int why = written ? errno : writeErrno;
        ::unlink(temporary.c_str());
        return failWith(why);
    }
    syncDirectory(dir_);
    persistDocuments(dir_);
    return true;
}

}  // namespace drift
