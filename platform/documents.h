#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace drift {

class Trace;

/// What reading one file of the documents directory found.
struct DocumentRead {
    enum class Status {
        Present,     ///< text holds the content
        Absent,      ///< the file does not exist
        Unreadable,  ///< it exists but could not be read: its value is unknown this run
    };
    Status status = Status::Absent;
    std::string text;
};

/// Takes the disk work of Documents::replace off the calling thread (see SaveWriter): replace
/// hands each accepted write over and reads ask for the newest text not yet on disk.
class WriteQueue {
public:
    virtual ~WriteQueue() = default;
    /// Takes the write of text to file; it reaches the disk later, after every write taken before.
    virtual void accept(const std::string& file, const std::string& text) = 0;
    /// The text of the newest write of file taken and not yet on disk, if there is one.
    virtual std::optional<std::string> pending(const std::string& file) const = 0;
};

/// The per-user documents directory: small text files read whole and replaced atomically.
/// File names are the game's own constants, never taken from outside input.
///
/// Only a file that does not exist is absent. A file that exists but cannot be read (no
/// permission, an I/O error, a directory or FIFO in its place) is unreadable: every later read of
/// it this run says so again without trying, and replace leaves it alone, so a value that could
/// not be read is never overwritten with a default. Storage faults are said once per file on the
/// warning sink (standard error by default); the game plays on.
///
/// Safe to use from more than one thread; writes are done one at a time.
class Documents {
public:
    /// Reads stop after this many bytes: the game only ever writes a few bytes to a file.
    static constexpr std::size_t maxReadBytes = std::size_t{1024} * 1024;

    /// Where the files live: in dir on disk, or only in this object's memory (nothing on disk is
    /// read or written, for a game that must leave no trace, such as a look-ahead search).
    enum class Storage { Disk, Memory };

    /// What lock() found.
    enum class LockResult {
        Locked,       ///< this object holds the directory until it is destroyed (or the process ends)
        Busy,         ///< another running process holds it
        Unavailable,  ///< the directory cannot be made or locked; the game plays on without the lock
    };

    /// dir is created (with its parents) on first write or on lock() if it does not exist; an
    /// empty dir means there is no documents directory (reads give nothing, writes fail). trace
    /// may be null.
    Documents(std::string dir, Trace* trace, Storage storage = Storage::Disk);
    ~Documents();
    Documents(const Documents&) = delete;
    Documents& operator=(const Documents&) = delete;

    /// Sends the one-line storage warnings somewhere other than standard error.
    void setWarningSink(std::function<void(const std::string&)> sink);

    /// Takes an advisory lock on the directory that lasts as long as this object (the kernel drops
    /// it when the process dies, however it dies), so that one directory belongs to one running
    /// game. Once locked, temporary files left by a run that was killed mid-write are removed.
    /// Busy when another process holds the lock; message then says so, naming the directory.
    LockResult lock(std::string& message);

    /// Reads the file whole (at most maxReadBytes of it).
    DocumentRead read(const std::string& file) const;
    /// The file's whole content (at most maxReadBytes of it), or nothing when it is absent or
    /// unreadable.
    std::optional<std::string> readText(const std::string& file) const;
    /// True once a read of the file has failed this run.
    bool unreadable(const std::string& file) const;

    /// Replaces the file's whole content: writes a temporary file in the same directory, syncs it,
    /// renames it over the old one and syncs the directory, so a crash leaves the old or the new
    /// content, never a torn file. Returns false (and changes nothing) when it cannot write, and
    /// for a file that could not be read this run. Every attempt is traced as a "write" event; a
    /// failed one carries "ok": false.
    bool replace(const std::string& file, const std::string& text);

    /// From now on replace traces each write at once but leaves the disk work to queue (null: back
    /// to writing on the calling thread), and reads see the queue's newest pending text first.
    /// replace then returns true once the queue has the write; a later disk failure is said on the
    /// warning sink. queue must outlive its use here.
    void setWriteQueue(WriteQueue* queue);
    /// What replace does on disk, now, on the calling thread, without tracing: the writer that
    /// took a write from replace calls this. False when the file cannot be written.
    bool store(const std::string& file, const std::string& text);

    /// The name of the temporary file that replace writes before renaming it over file: unique
    /// to the writing process, so two processes never write through the same one. A copy left
    /// behind by a crash is never read; lock() removes it at the next start.
    static std::string temporaryName(const std::string& file);
    /// True for a name that temporaryName could have given (in this or any other process).
    static bool isTemporaryName(const std::string& name);

    const std::string& dir() const { return dir_; }

private:
    bool writeAtomically(const std::string& file, const std::string& text, std::string& error) const;
    void warnOnce(std::set<std::string>& said, const std::string& file, const std::string& message) const;
    void removeStaleTemporaries() const;

    std::string dir_;
    Trace* trace_;
    Storage storage_;
    int lockFd_ = -1;
    mutable std::mutex mutex_;       // guards the sets and files_ below
    mutable std::mutex writeMutex_;  // one write at a time: a file's temporary name is per process
    mutable std::set<std::string> unreadable_;
    mutable std::set<std::string> saidUnreadable_, saidUnwritable_;
    std::map<std::string, std::string> files_;  // Storage::Memory only
    std::atomic<WriteQueue*> queue_{nullptr};
    std::function<void(const std::string&)> warn_;
};

}  // namespace drift
