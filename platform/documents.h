#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace drift {

class FileOps;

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

/// One update of the documents directory: the new whole content of one or more files, in the
/// order they were made. It reaches the disk all or nothing (see Documents::store).
using DocumentUpdate = std::vector<std::pair<std::string, std::string>>;

/// Takes the disk work of Documents off the calling thread (see SaveWriter): each update made is
/// handed over here, and reads ask for the newest text not yet on disk.
class WriteQueue {
public:
    virtual ~WriteQueue() = default;
    /// Takes the update; it reaches the disk later, after every update taken before.
    virtual void accept(const DocumentUpdate& update) = 0;
    /// The text of the newest write of file taken and not yet on disk, if there is one.
    virtual std::optional<std::string> pending(const std::string& file) const = 0;
};

/// The per-user documents directory: small text files read whole and replaced atomically.
/// File names are the game's own constants, never taken from outside input.
///
/// Every file operation goes through one descriptor of the directory, opened once (by lock(), or
/// by the first use when nothing locks it): a directory that is renamed, replaced by another or a
/// symlink turned elsewhere while the game runs is still the one written to, and one that is
/// deleted stops the saving, said once, instead of a new one being made in its place.
///
/// An update of several files is all or nothing: a journal of its new contents is written and
/// synced first, the files are replaced, and the journal goes last; a journal found by lock() is
/// applied again before anything is read. A write that fails stays pending: reads see its text,
/// and it is tried again with the next update and when the object goes (at quit).
///
/// Only a file that does not exist is absent. A file that exists but cannot be read (no
/// permission, an I/O error, a directory or FIFO in its place) is unreadable: every later read of
/// it this run says so again without trying, and replace leaves it alone, so a value that could
/// not be read is never overwritten with a default. Storage faults are said once per file on the
/// warning sink (drift::warn unless set otherwise); the game plays on.
///
/// Safe to use from more than one thread; updates reach the disk one at a time.
class Documents {
public:
    /// Told of every write when its update ends: the file, the text and whether it was saved (or,
    /// with a write queue, taken).
    using WriteObserver = std::function<void(const std::string& file, const std::string& text, bool ok)>;

    /// Reads stop after this many bytes: the game only ever writes a few bytes to a file.
    static constexpr std::size_t maxReadBytes = std::size_t{1024} * 1024;
    /// The journal of an update under way, inside the directory.
    static constexpr const char* journalName = ".update-journal";

    /// Where the files live: in dir on disk, or only in this object's memory (nothing on disk is
    /// read or written, for a game that must leave no trace, such as a look-ahead search).
    enum class Storage { Disk, Memory };

    /// What lock() found.
    enum class LockResult {
        Locked,       ///< this object holds the directory until it is destroyed (or the process ends)
        Busy,         ///< another running process holds it
        Unavailable,  ///< the directory cannot be made, opened or locked: nothing is saved this run
    };

    /// dir is created (with its parents) by lock(), or on the first write when nothing locks it;
    /// an empty dir means there is no documents directory (reads give nothing, writes fail).
    /// writes may be empty. ops makes the changes to the disk (null: the system calls themselves);
    /// it must outlive this object.
    Documents(std::string dir, WriteObserver writes, Storage storage = Storage::Disk, FileOps* ops = nullptr);
    ~Documents();
    Documents(const Documents&) = delete;
    Documents& operator=(const Documents&) = delete;

    /// Sends the one-line storage warnings somewhere other than drift::warn.
    void setWarningSink(std::function<void(const std::string&)> sink);

    /// Names the files the game writes here. A temporary file that lock() removes is one of
    /// these names made temporary (see temporaryName); a journal names only these.
    void claimFiles(const std::vector<std::string>& names);

    /// Takes an advisory lock on the directory that lasts as long as this object (the kernel drops
    /// it when the process dies, however it dies), so that one directory belongs to one running
    /// game. Once locked, the journal of an update that a killed run left is applied, and the
    /// temporary files of the claimed names that such a run left are removed. Busy when another
    /// process holds the lock; message then says so, naming the directory. Unavailable when the
    /// directory cannot be made, opened or locked: nothing is saved this run (fails closed), and
    /// message says why.
    LockResult lock(std::string& message);

    /// Moves this run into the folder name inside the locked directory (an earlier version's folder
    /// whose files could not be moved out of it), keeping the lock on the directory: that folder
    /// is locked as well, its journal applied and its temporary files removed, as lock() does.
    /// Call it after lock() and before anything is read or written. Busy when another running game
    /// holds that folder; Unavailable when it cannot be opened or locked (nothing is saved then).
    LockResult useSubfolder(const std::string& name, std::string& message);
    /// Nothing more is saved this run (reads go on): for a directory whose files are known to be
    /// incomplete.
    void stopSaving();

    /// Reads the file whole (at most maxReadBytes of it); a write still pending is what it reads.
    DocumentRead read(const std::string& file) const;
    /// The file's whole content (at most maxReadBytes of it), or nothing when it is absent or
    /// unreadable.
    std::optional<std::string> readText(const std::string& file) const;
    /// True once a read of the file has failed this run.
    bool unreadable(const std::string& file) const;

    /// Replaces the file's whole content: on its own, or as part of the update under way (see
    /// Update). Returns false when the write cannot be made (a name that is no plain name, no
    /// directory, a file that could not be read this run) or, outside an update and without a
    /// write queue, when it failed on the disk; the text is then still pending. Every write is
    /// told to the write observer when its update ends; a failed one with ok false.
    bool replace(const std::string& file, const std::string& text);

    /// Groups the writes made while it lives into one update, saved all or nothing when the
    /// outermost one ends.
    class Update {
    public:
        explicit Update(Documents& documents);
        ~Update();
        Update(const Update&) = delete;
        Update& operator=(const Update&) = delete;

    private:
        Documents& documents_;
    };

    /// From now on updates are told to the observer at once but their disk work is left to queue (null: back to
    /// writing on the calling thread), and reads see the queue's newest pending text first.
    /// replace then returns true once the queue has the write; a later disk failure is said on the
    /// warning sink and kept pending. queue must outlive its use here.
    void setWriteQueue(WriteQueue* queue);
    /// What an update does on disk, now, on the calling thread, telling no observer: the writer that
    /// took an update calls this. Writes still pending from earlier failures go with it. False
    /// when any of its files could not be written.
    bool store(const DocumentUpdate& update);
    /// Tries again to save what failed before (the writer does this when it has nothing else to
    /// do, and the destructor at quit). True when nothing is pending any more.
    bool retryPending();
    /// Writes that failed and are still pending.
    std::size_t pendingCount() const;
    /// At quit, once nothing else writes: tries once more to save what is still pending, and says
    /// what could not be saved. True when everything is saved.
    bool finish();

    /// The name of the temporary file that replace writes before renaming it over file: unique
    /// to the writing process, so two processes never write through the same one. A copy left
    /// behind by a crash is never read; lock() removes it at the next start.
    static std::string temporaryName(const std::string& file);
    /// True for a name that temporaryName could have given for some file (in this or any other
    /// process), or ".NAME.tmp" as earlier versions named them.
    static bool isTemporaryName(const std::string& name);

    const std::string& dir() const { return dir_; }

private:
    /// One write made by replace: refused when it could not be made at all.
    struct Write {
        std::string file, text;
        bool refused = false;
    };

    bool commit(const std::vector<Write>& writes);
    void storeAll(const DocumentUpdate& all, std::set<std::string>& failed);
    bool writeFile(const std::string& file, const std::string& text, std::string& error);
    bool syncDirectory(std::string& error);
    bool writeJournal(const DocumentUpdate& update, std::string& error);
    void applyJournal();
    void removeStaleTemporaries() const;
    bool isOwnTemporary(const std::string& name) const;
    bool openDirectory(bool create, std::string& error);
    bool directoryGone() const;
    void warnOnce(std::set<std::string>& said, const std::string& key, const std::string& message) const;
    std::string pathOf(const std::string& file) const;

    std::string dir_;
    WriteObserver observer_;
    Storage storage_;
    FileOps& ops_;
    enum class Access { NotOpened, Open, Closed };
    Access access_ = Access::NotOpened;  ///< Closed: no saving this run (lock refused, or the directory went)
    int dirFd_ = -1;
    int parentFd_ = -1;  // the locked directory, when the run uses a folder inside it
    bool locked_ = false;
    std::set<std::string> claimed_;
    mutable std::mutex mutex_;       // guards the sets, files_, pending_ and the update below
    mutable std::mutex writeMutex_;  // one update on disk at a time: a file's temporary name is per process
    mutable std::set<std::string> unreadable_;
    mutable std::set<std::string> said_;
    std::map<std::string, std::string> files_;    // Storage::Memory only
    std::map<std::string, std::string> pending_;  // writes that failed on disk, newest text per file
    int updateDepth_ = 0;
    std::vector<Write> writes_;   // the writes of the update under way
    bool journalOnDisk_ = false;  // a journal may be on disk: the next update writes one too
    std::atomic<WriteQueue*> queue_{nullptr};
    std::atomic<int> lostUpdates_{0};  // updates that could not be made at all (out of memory)
    std::function<void(const std::string&)> warn_;
};

}  // namespace drift
