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

#include "platform/file_ops.h"
#include "platform/persistent_storage.h"
#include "platform/warnings.h"
#include "platform/whole_file.h"

namespace drift {

namespace {

// A name inside the documents directory, never a path that could leave it.
bool isPlainName(const std::string& file) {
    return !file.empty() && file != "." && file != ".." && file.find('/') == std::string::npos &&
           file.find('\0') == std::string::npos;
}

int closeKeepingErrno(FileOps& ops, int fd) {
    const int saved = errno;
    const int result = ops.close(fd);
    errno = saved;
    return result;
}

bool writeAll(FileOps& ops, int fd, const std::string& text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const long written = ops.write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The newest text of each file, in the order each file was first written.
DocumentUpdate newestOnly(const DocumentUpdate& update) {
    DocumentUpdate result;
    for (const auto& [file, text] : update) {
        auto it = std::find_if(result.begin(), result.end(), [&file = file](const auto& w) { return w.first == file; });
        if (it == result.end()) result.emplace_back(file, text);
        else it->second = text;
    }
    return result;
}

}  // namespace

Documents::Documents(std::string dir, WriteObserver writes, Storage storage, FileOps* ops)
    : dir_(std::move(dir)),
      observer_(std::move(writes)),
      storage_(storage),
      ops_(ops ? *ops : FileOps::system()),
      warn_([](const std::string& line) { drift::warn(line); }) {
    claimed_.insert(journalName);
}

Documents::~Documents() {
    if (dirFd_ >= 0) ::close(dirFd_);
    if (parentFd_ >= 0) ::close(parentFd_);
}

bool Documents::finish() {
    if (const int lost = lostUpdates_.load(); lost > 0)
        warnOnce(said_, "out of memory",
                 std::to_string(lost) + " update(s) of " + dir_ + " could not be made for want of memory");
    if (storage_ == Storage::Memory || retryPending()) return lostUpdates_.load() == 0;
    // A directory that could not be used at all, or that went, was said when it happened.
    if (access_ == Access::Closed) return false;
    std::string names;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        for (const auto& entry : pending_) names += (names.empty() ? "" : ", ") + entry.first;
    }
    warnOnce(said_, "lost",
             "could not save " + names + " in " + dir_ + " before quitting; their newest values are lost");
    return false;
}

void Documents::setWarningSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> guard(mutex_);
    warn_ = std::move(sink);
}

void Documents::claimFiles(const std::vector<std::string>& names) {
    std::lock_guard<std::mutex> guard(mutex_);
    for (const std::string& name : names)
        if (isPlainName(name)) claimed_.insert(name);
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

bool Documents::isOwnTemporary(const std::string& name) const {
    // Only what this game could have made: a claimed name, then a process id or nothing, then the
    // suffix. A player's own ".notes.tmp" in a shared folder is none of these.
    static const std::string suffix = ".tmp";
    if (!isTemporaryName(name)) return false;
    const std::string inner = name.substr(1, name.size() - 1 - suffix.size());
    std::lock_guard<std::mutex> guard(mutex_);
    if (claimed_.count(inner)) return true;
    const std::size_t dot = inner.rfind('.');
    return dot != std::string::npos && allDigits(inner.substr(dot + 1)) && claimed_.count(inner.substr(0, dot)) != 0;
}

void Documents::warnOnce(std::set<std::string>& said, const std::string& key, const std::string& message) const {
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!said.insert(key).second || !warn_) return;
        sink = warn_;
    }
    sink(message);
}

std::string Documents::pathOf(const std::string& file) const {
    return (std::filesystem::path(dir_) / file).string();
}

bool Documents::openDirectory(bool create, std::string& error) {
    if (dirFd_ >= 0) return true;
    if (create) {
        std::error_code made;
        std::filesystem::create_directories(dir_, made);
    }
    const int fd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    dirFd_ = fd;
    return true;
}

bool Documents::directoryGone() const {
    struct stat info {};
    return ::fstat(dirFd_, &info) != 0 || info.st_nlink == 0;
}

Documents::LockResult Documents::lock(std::string& message) {
    if (storage_ == Storage::Memory) return LockResult::Locked;
    if (dir_.empty()) return LockResult::Unavailable;
    if (locked_) return LockResult::Locked;
    // The directory itself carries the lock, so no extra file appears among the game's files. The
    // descriptor that holds it is the one every file operation goes through from now on.
    std::string error;
    if (!openDirectory(true, error)) {
        access_ = Access::Closed;
        message = "cannot use the data directory " + dir_ + ": " + error + "; nothing is saved this run";
        return LockResult::Unavailable;
    }
    while (::flock(dirFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int why = errno;
        ::close(dirFd_);
        dirFd_ = -1;
        access_ = Access::Closed;
        if (why == EWOULDBLOCK) {
            message = "the data directory " + dir_ +
                      " is in use by another running game; one directory belongs to one game at a time (close the "
                      "other one, or give this one its own --data-dir)";
            return LockResult::Busy;
        }
        // Unlocked, two games could interleave their writes: better to save nothing.
        message = "cannot lock the data directory " + dir_ + ": " + std::strerror(why) + "; nothing is saved this run";
        return LockResult::Unavailable;
    }
    locked_ = true;
    access_ = Access::Open;
    applyJournal();
    removeStaleTemporaries();
    return LockResult::Locked;
}

Documents::LockResult Documents::useSubfolder(const std::string& name, std::string& message) {
    if (storage_ == Storage::Memory) return LockResult::Locked;
    const std::string path = pathOf(name);
    if (!locked_ || !isPlainName(name)) {
        message = "cannot use the data directory " + path + ": the directory it is in is not locked";
        return LockResult::Unavailable;
    }
    const int fd = ::openat(dirFd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        message = "cannot use the data directory " + path + ": " + std::strerror(errno) + "; nothing is saved this run";
        access_ = Access::Closed;
        return LockResult::Unavailable;
    }
    int locked = 0;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        const int why = errno;
        ::close(fd);
        access_ = Access::Closed;
        if (why == EWOULDBLOCK) {
            message = "the data directory " + path + " is in use by another running game";
            return LockResult::Busy;
        }
        message = "cannot lock the data directory " + path + ": " + std::strerror(why) + "; nothing is saved this run";
        return LockResult::Unavailable;
    }
    // The outer directory's lock is kept, so that no other game starts a move out of this folder
    // while this one uses it.
    parentFd_ = dirFd_;
    dirFd_ = fd;
    dir_ = path;
    journalOnDisk_ = false;
    applyJournal();
    removeStaleTemporaries();
    return LockResult::Locked;
}

void Documents::stopSaving() {
    access_ = Access::Closed;
}

void Documents::removeStaleTemporaries() const {
    // Only the lock holder writes here, so every temporary file of ours found now was left by a
    // run that died between writing it and renaming it: its content never became the file's value.
    DIR* listing = ::fdopendir(::dup(dirFd_));
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (!isOwnTemporary(name)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(listing), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) ops_.unlinkAt(::dirfd(listing), name.c_str(), 0);
    }
    ::closedir(listing);
}

void Documents::applyJournal() {
    const WholeFile journal = readWholeFileAt(dirFd_, journalName, maxReadBytes);
    if (journal.status == WholeFile::Status::Missing) return;
    DocumentUpdate update;
    bool whole = journal.status == WholeFile::Status::Read;
    if (whole) {
        // {"files": [[name, text], ...]}: only the claimed names, each a plain name.
        const nlohmann::json parsed = nlohmann::json::parse(journal.text, nullptr, false);
        whole = parsed.is_object() && parsed.contains("files") && parsed["files"].is_array();
        if (whole) {
            for (const nlohmann::json& entry : parsed["files"]) {
                if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !entry[1].is_string()) {
                    whole = false;
                    break;
                }
                const std::string name = entry[0].get<std::string>();
                std::lock_guard<std::mutex> guard(mutex_);
                if (!isPlainName(name) || name == journalName || !claimed_.count(name)) {
                    whole = false;
                    break;
                }
                update.emplace_back(name, entry[1].get<std::string>());
            }
        }
    }
    if (!whole) {
        // The journal is complete on disk before any file of its update is touched, so one that
        // cannot be used was never acted on: the files still hold the update before it.
        warnOnce(said_, "journal", "ignoring the damaged update journal " + pathOf(journalName));
        ops_.unlinkAt(dirFd_, journalName, 0);
        std::string ignored;
        syncDirectory(ignored);
        return;
    }
    // A run was stopped during this update: finish it, so that it is whole before anything is read.
    journalOnDisk_ = true;
    store(update);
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
    // A value still on its way to the disk, or kept after its write failed, is the file's value.
    if (const WriteQueue* queue = queue_.load()) {
        if (std::optional<std::string> pending = queue->pending(file)) {
            result = {DocumentRead::Status::Present, std::move(*pending)};
            return result;
        }
    }
    {
        std::lock_guard<std::mutex> guard(mutex_);
        auto it = pending_.find(file);
        if (it != pending_.end()) {
            result = {DocumentRead::Status::Present, it->second};
            return result;
        }
    }
    WholeFile whole = dirFd_ >= 0 ? readWholeFileAt(dirFd_, file, maxReadBytes, OverCap::Truncate)
                                  : readWholeFile(pathOf(file), maxReadBytes, OverCap::Truncate);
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
            warnOnce(said_, "read " + file,
                     "cannot read " + pathOf(file) + " (" + whole.error +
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

Documents::Update::Update(Documents& documents) : documents_(documents) {
    std::lock_guard<std::mutex> guard(documents_.mutex_);
    ++documents_.updateDepth_;
}

Documents::Update::~Update() {
    std::vector<Write> writes;
    {
        std::lock_guard<std::mutex> guard(documents_.mutex_);
        if (--documents_.updateDepth_ > 0) return;
        writes.swap(documents_.writes_);
    }
    try {
        documents_.commit(writes);
    } catch (...) {
        // Out of memory while saving: a destructor cannot pass that on, so it is counted and said
        // at quit (finish) instead.
        documents_.lostUpdates_.fetch_add(1);
    }
}

bool Documents::replace(const std::string& file, const std::string& text) {
    // A write that cannot be made at all is refused here; the observer is still told, in its place.
    const bool refused = !isPlainName(file) || (dir_.empty() && storage_ == Storage::Disk) ||
                         (storage_ == Storage::Disk && unreadable(file));
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (updateDepth_ > 0) {
            writes_.push_back({file, text, refused});
            return !refused;
        }
    }
    return commit({{file, text, refused}});
}

bool Documents::commit(const std::vector<Write>& writes) {
    if (writes.empty()) return true;
    DocumentUpdate update;
    for (const Write& w : writes)
        if (!w.refused) update.emplace_back(w.file, w.text);
    update = newestOnly(update);

    std::set<std::string> failed;
    if (update.empty()) {
    } else if (storage_ == Storage::Memory) {
        std::lock_guard<std::mutex> guard(mutex_);
        for (const auto& [file, text] : update) files_[file] = text;
    } else if (WriteQueue* queue = queue_.load()) {
        queue->accept(update);
    } else {
        store(update);
        std::lock_guard<std::mutex> guard(mutex_);
        for (const auto& [file, text] : update)
            if (pending_.count(file)) failed.insert(file);
    }
    bool ok = true;
    for (const Write& w : writes) {
        const bool written = !w.refused && !failed.count(w.file);
        ok = ok && written;
        if (observer_) observer_(w.file, w.text, written);
    }
    return ok;
}

void Documents::setWriteQueue(WriteQueue* queue) {
    queue_ = queue;
}

std::size_t Documents::pendingCount() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return pending_.size();
}

bool Documents::retryPending() {
    if (pendingCount() == 0) return true;
    store({});
    return pendingCount() == 0;
}

bool Documents::store(const DocumentUpdate& update) {
    std::lock_guard<std::mutex> oneAtATime(writeMutex_);
    // What failed before goes first, so that this update's own newer texts win.
    DocumentUpdate all;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        for (const auto& entry : pending_) all.push_back(entry);
    }
    all.insert(all.end(), update.begin(), update.end());
    all = newestOnly(all);
    if (all.empty()) return true;

    std::set<std::string> failed;
    storeAll(all, failed);
    {
        std::lock_guard<std::mutex> guard(mutex_);
        for (const auto& [file, text] : all) {
            if (failed.count(file)) pending_[file] = text;
            else pending_.erase(file);
        }
    }
    persistDocuments(dir_);
    return failed.empty();
}

void Documents::storeAll(const DocumentUpdate& all, std::set<std::string>& failed) {
    auto failAll = [&] {
        for (const auto& entry : all) failed.insert(entry.first);
    };
    if (access_ == Access::Closed) return failAll();
    if (access_ == Access::NotOpened) {
        // Nothing locks the directory (a tool or a test): it is opened, and made, on first write.
        std::string error;
        if (!openDirectory(true, error)) {
            for (const auto& entry : all)
                warnOnce(
                    said_, "write " + entry.first,
                    "cannot save " + pathOf(entry.first) + " (" + error + "); the game plays on without saving it");
            return failAll();
        }
        access_ = Access::Open;
    }
    if (directoryGone()) {
        // Never a new directory in its place: a second game may own that one by now.
        access_ = Access::Closed;
        warnOnce(said_, "gone", "the data directory " + dir_ + " has gone; nothing more is saved this run");
        return failAll();
    }

    std::string error;
    // Several files, or a journal of an earlier update still on disk: the journal first, so that
    // a run stopped half way through is finished at the next start.
    const bool journaled = all.size() > 1 || journalOnDisk_;
    if (journaled && !writeJournal(all, error)) {
        warnOnce(said_, "journal write",
                 "cannot save the update journal " + pathOf(journalName) + " (" + error +
                     "); the game plays on and tries again with the next save");
        return failAll();
    }
    for (const auto& [file, text] : all) {
        if (writeFile(file, text, error)) continue;
        failed.insert(file);
        warnOnce(
            said_, "write " + file,
            "cannot save " + pathOf(file) + " (" + error + "); the game plays on and tries again with the next save");
    }
    syncDirectory(error);
    if (journaled && failed.empty() && ops_.unlinkAt(dirFd_, journalName, 0) == 0) {
        // The journal's removal must be on disk before a later update writes without one, or a
        // power cut could bring the old journal back over the newer files.
        if (syncDirectory(error)) journalOnDisk_ = false;
    }
}

bool Documents::writeJournal(const DocumentUpdate& update, std::string& error) {
    nlohmann::json files = nlohmann::json::array();
    for (const auto& [file, text] : update) files.push_back({file, text});
    const std::string text = nlohmann::json{{"files", files}}.dump();
    // Written whole under a temporary name, synced, then renamed into place and the directory
    // synced: the journal is whole on disk before any file of the update is touched.
    if (!writeFile(journalName, text, error)) return false;
    journalOnDisk_ = true;
    return syncDirectory(error);
}

bool Documents::writeFile(const std::string& file, const std::string& text, std::string& error) {
    auto failWith = [&error](int code) {
        error = std::strerror(code);
        return false;
    };
    const std::string temporary = temporaryName(file);
    // A temporary file of this process left by an earlier failure is removed first; O_EXCL and
    // O_NOFOLLOW then make sure we write a file of our own, never through a link that something
    // else put there.
    if (ops_.unlinkAt(dirFd_, temporary.c_str(), 0) != 0 && errno != ENOENT) return failWith(errno);
    const int fd = ops_.openAt(dirFd_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return failWith(errno);

    const bool written = writeAll(ops_, fd, text) && ops_.fsync(fd) == 0;
    const int writeErrno = errno;
    if (closeKeepingErrno(ops_, fd) != 0 || !written ||
        ops_.renameAt(dirFd_, temporary.c_str(), dirFd_, file.c_str()) != 0) {
        const int why = written ? errno : writeErrno;
        ops_.unlinkAt(dirFd_, temporary.c_str(), 0);
        return failWith(why);
    }
    return true;
}

bool Documents::syncDirectory(std::string& error) {
    // Makes the renames durable. A file system that cannot sync a directory at all (EINVAL) has
    // the new names in place all the same; any other failure is said once.
    if (ops_.fsync(dirFd_) == 0 || errno == EINVAL || errno == EROFS) return true;
    error = std::strerror(errno);
    warnOnce(said_, "sync",
             "cannot sync the data directory " + dir_ + " (" + error + "); a power cut may lose the latest saves");
    return false;
}

}  // namespace drift
