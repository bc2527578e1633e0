// One update of the statistics reaches the disk all or nothing: a run stopped at any of the
// file-system calls of a level visit leaves, once the next start has finished what the journal
// says, the files of the last update done or of the one under way, never part of one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/documents.h"
#include "platform/file_ops.h"
#include "stats/statistics.h"
#include "tests/support/test_files.h"

namespace drift {
namespace {

namespace fs = std::filesystem;
using drift::testing::fileText;
using drift::testing::freshDir;
using drift::testing::putFile;

using Files = std::map<std::string, std::string>;

// The files a start would read: the game's own names, no temporary file and no journal.
Files statisticsFiles(const fs::path& dir) {
    Files files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name[0] == '.' || !entry.is_regular_file()) continue;
        files[name] = *fileText(entry.path());
    }
    return files;
}

void copyFiles(const Files& files, const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, text] : files) putFile(dir / name, text);
}

constexpr long neverStop = std::numeric_limits<long>::max();

// The calls go through to the disk until the given one; from there on every call fails and
// changes nothing, as if the process had died at that moment. Descriptors are still closed.
class StoppingOps : public FileOps {
public:
    explicit StoppingOps(long stopAt) : stopAt_(stopAt) {}
    int openAt(int dirFd, const char* name, int flags, unsigned mode) override {
        return go() ? FileOps::openAt(dirFd, name, flags, mode) : dead();
    }
    long write(int fd, const void* data, std::size_t size) override {
        return go() ? FileOps::write(fd, data, size) : dead();
    }
    // A stopped process loses nothing the kernel has, synced or not: the sync itself is skipped,
    // which keeps a few hundred runs of the visit fast.
    int fsync(int) override { return go() ? 0 : dead(); }
    int renameAt(int fromDir, const char* from, int toDir, const char* to) override {
        return go() ? FileOps::renameAt(fromDir, from, toDir, to) : dead();
    }
    int unlinkAt(int dirFd, const char* name, int flags) override {
        return go() ? FileOps::unlinkAt(dirFd, name, flags) : dead();
    }
    long calls() const { return calls_; }

private:
    bool go() { return calls_++ < stopAt_; }
    static int dead() {
        errno = EIO;
        return -1;
    }
    long stopAt_;
    long calls_ = 0;
};

// One level visit and the statistics screen, as the scenes run them: a completion at the fourth
// attempt since the last one. After each rule, how many calls it had made so far.
std::vector<long> playVisit(Documents& documents, StoppingOps& ops) {
    AttemptValues attempt;
    StatisticsStore store(documents, PlayMode::Normal, attempt);
    std::vector<long> ends;
    store.startAttempt();
    ends.push_back(ops.calls());
    for (int i = 0; i < 3; ++i) {
        attempt.currentPercent += 1;
        store.progress();
        ends.push_back(ops.calls());
    }
    store.completion();
    ends.push_back(ops.calls());
    store.leaveLevel();
    ends.push_back(ops.calls());
    store.statisticsScreenLoad(false);
    ends.push_back(ops.calls());
    return ends;
}

const Files seed = {
    {"currentAttempt.txt", "3"}, {"totalAttempt.txt", "44"},  {"bestAttempt.txt", "5"},
    {"firstAttempt.txt", "1"},   {"100Completions.txt", "2"}, {"currentPercent.txt", "46"},
    {"bestPercent.txt", "100"},  {"totalPercent.txt", "48"},  {"averagePercent.txt", "1.09"},
    {"savedSound.txt", "1"},
};

TEST(AllOrNothing, AStopAtEveryCallOfAVisitLeavesTheLastUpdateOrTheNextWhole) {
    const fs::path root = freshDir();
    // The whole visit once, with the files after each update.
    std::vector<Files> after = {seed};
    long total = 0;
    {
        const fs::path dir = root / "whole";
        copyFiles(seed, dir);
        StoppingOps ops(neverStop);
        Documents documents(dir.string(), nullptr, Documents::Storage::Disk, &ops);
        std::string message;
        ASSERT_EQ(documents.lock(message), Documents::LockResult::Locked) << message;
        // Each rule's files, taken by a second run of the same rules up to that point.
        const std::vector<long> ends = playVisit(documents, ops);
        total = ends.back();
        for (std::size_t rules = 1; rules <= ends.size(); ++rules) {
            const fs::path partial = root / ("upTo" + std::to_string(rules));
            copyFiles(seed, partial);
            StoppingOps upTo(ends[rules - 1]);
            Documents stopped(partial.string(), nullptr, Documents::Storage::Disk, &upTo);
            stopped.setWarningSink([](const std::string&) {});
            ASSERT_EQ(stopped.lock(message), Documents::LockResult::Locked);
            playVisit(stopped, upTo);
            after.push_back(statisticsFiles(partial));
        }
        EXPECT_EQ(after.back(), statisticsFiles(dir));
    }
    ASSERT_GT(total, 40);
    // The completion is one update of five files: the count is on disk with the best attempts.
    EXPECT_EQ(after[5].at("bestAttempt.txt"), "4");
    EXPECT_EQ(after[5].at("currentAttempt.txt"), "0");

    int finishedByTheNextStart = 0;
    for (long stopAt = 0; stopAt <= total; ++stopAt) {
        const fs::path dir = root / "stopped";
        copyFiles(seed, dir);
        std::vector<long> ends;
        {
            StoppingOps ops(stopAt);
            Documents documents(dir.string(), nullptr, Documents::Storage::Disk, &ops);
            documents.setWarningSink([](const std::string&) {});
            std::string message;
            ASSERT_EQ(documents.lock(message), Documents::LockResult::Locked);
            ends = playVisit(documents, ops);
        }
        const bool journalLeft = fs::exists(dir / Documents::journalName);
        // The next start, as the game makes it: the store claims its files, then the lock finishes
        // the update the journal holds, before anything is read.
        StoppingOps neverStops(neverStop);
        Documents next(dir.string(), nullptr, Documents::Storage::Disk, &neverStops);
        AttemptValues attempt;
        const StatisticsStore store(next, PlayMode::Normal, attempt);
        next.claimFiles({"savedSound.txt"});
        std::string message;
        ASSERT_EQ(next.lock(message), Documents::LockResult::Locked) << message;
        const Files files = statisticsFiles(dir);
        EXPECT_FALSE(fs::exists(dir / Documents::journalName)) << "stopped at call " << stopAt;
        // Updates whose every call was made before the stop are done; the one under way is
        // either not there at all or whole.
        std::size_t done = 0;
        while (done < ends.size() && ends[done] <= stopAt) ++done;
        const bool lastDone = files == after[done];
        const bool underWayWhole = done + 1 < after.size() && files == after[done + 1];
        EXPECT_TRUE(lastDone || underWayWhole)
            << "stopped at call " << stopAt << " of " << total << " after " << done << " updates";
        if (underWayWhole && journalLeft) ++finishedByTheNextStart;
    }
    // Some stops fell between the journal and the last file of an update: the next start
    // finished those.
    EXPECT_GT(finishedByTheNextStart, 0);
}

// The file-system calls of the visit, passed through to the disk and written down, for the
// crash states below. A new file is a new inode; a name is an entry of the one directory.
struct Call {
    enum class Kind { Create, Write, SyncFile, SyncDir, Rename, Unlink, UpdateDone } kind;
    std::string name, to;  // Create, Rename (name to to), Unlink
    int inode = -1;        // Create, Write, SyncFile
    std::string data;      // Write
};

class RecordingOps : public FileOps {
public:
    std::vector<Call> calls;
    int openAt(int dirFd, const char* name, int flags, unsigned mode) override {
        const int fd = FileOps::openAt(dirFd, name, flags, mode);
        if (fd < 0) return fd;
        dirFd_ = dirFd;
        if ((flags & O_CREAT) != 0) {
            inodeOf_[fd] = nextInode_;
            calls.push_back({Call::Kind::Create, name, "", nextInode_++, ""});
        }
        return fd;
    }
    long write(int fd, const void* data, std::size_t size) override {
        const long written = FileOps::write(fd, data, size);
        if (written > 0)
            calls.push_back({Call::Kind::Write, "", "", inodeOf_.at(fd),
                             std::string(static_cast<const char*>(data), static_cast<std::size_t>(written))});
        return written;
    }
    // The disk's own sync is left out (the model below decides what a sync made durable), which
    // keeps the run fast.
    int fsync(int fd) override {
        if (fd == dirFd_) calls.push_back({Call::Kind::SyncDir, "", "", -1, ""});
        else calls.push_back({Call::Kind::SyncFile, "", "", inodeOf_.at(fd), ""});
        return 0;
    }
    int renameAt(int fromDir, const char* from, int toDir, const char* to) override {
        const int result = FileOps::renameAt(fromDir, from, toDir, to);
        if (result == 0) calls.push_back({Call::Kind::Rename, from, to, -1, ""});
        return result;
    }
    int unlinkAt(int dirFd, const char* name, int flags) override {
        const int result = FileOps::unlinkAt(dirFd, name, flags);
        if (result == 0) calls.push_back({Call::Kind::Unlink, name, "", -1, ""});
        return result;
    }
    void updateDone() { calls.push_back({Call::Kind::UpdateDone, "", "", -1, ""}); }

private:
    int dirFd_ = -1;
    int nextInode_ = 1000;
    std::map<int, int> inodeOf_;
};

// What a power cut can leave, under POSIX's rules as the usual file systems keep them: a write not
// yet synced may be lost, a change of a name (create, rename, unlink) lasts only once the
// directory is synced, and changes not yet synced may persist in any combination (reordered).
// The states of one crash point: the durable directory with a choice of the changes since its
// last sync, and for every file with writes since its last sync, none, half or all of them.
class CrashStates {
public:
    explicit CrashStates(const Files& start) {
        int inode = 1;
        for (const auto& [name, text] : start) {
            durableDir_[name] = inode;
            durableData_[inode] = text;
            data_[inode] = text;
            ++inode;
        }
        dir_ = durableDir_;
    }

    /// Takes the next call in order.
    void apply(const Call& call) {
        switch (call.kind) {
            case Call::Kind::Create:
                dir_[call.name] = call.inode;
                data_[call.inode] = "";
                durableData_[call.inode] = "";
                pendingDir_.push_back(call);
                break;
            case Call::Kind::Write: data_[call.inode] += call.data; break;
            case Call::Kind::SyncFile: durableData_[call.inode] = data_[call.inode]; break;
            case Call::Kind::SyncDir:
                durableDir_ = dir_;
                pendingDir_.clear();
                break;
            case Call::Kind::Rename:
                dir_[call.to] = dir_.at(call.name);
                dir_.erase(call.name);
                pendingDir_.push_back(call);
                break;
            case Call::Kind::Unlink:
                dir_.erase(call.name);
                pendingDir_.push_back(call);
                break;
            case Call::Kind::UpdateDone: break;
        }
    }

    /// Every state a power cut now could leave (a bounded choice when many changes are pending).
    std::vector<Files> states() const {
        std::vector<Files> result;
        for (const std::vector<bool>& chosen : dirChoices()) {
            // The chosen changes in their order over the durable directory; one whose name is not
            // there (a rename of a file whose creation was lost) cannot have persisted either.
            std::map<std::string, int> dir = durableDir_;
            for (std::size_t i = 0; i < pendingDir_.size(); ++i) {
                if (!chosen[i]) continue;
                const Call& c = pendingDir_[i];
                if (c.kind == Call::Kind::Create) dir[c.name] = c.inode;
                if (c.kind == Call::Kind::Rename && dir.count(c.name)) {
                    dir[c.to] = dir[c.name];
                    dir.erase(c.name);
                }
                if (c.kind == Call::Kind::Unlink) dir.erase(c.name);
            }
            // Each file with writes not yet synced: none of them, half, or all.
            std::vector<Files> withData = {{}};
            for (const auto& [name, inode] : dir) {
                const std::string& durable = durableData_.at(inode);
                const std::string& written = data_.at(inode);
                std::vector<std::string> contents = {durable};
                if (written != durable) {
                    contents.push_back(written.substr(0, durable.size() + (written.size() - durable.size()) / 2));
                    contents.push_back(written);
                }
                std::vector<Files> next;
                for (const Files& partial : withData)
                    for (const std::string& content : contents) {
                        Files state = partial;
                        state[name] = content;
                        next.push_back(std::move(state));
                    }
                withData = std::move(next);
            }
            for (Files& state : withData) result.push_back(std::move(state));
        }
        return result;
    }

private:
    // Every subset of the pending changes while there are few; beyond that, every prefix (the
    // order most file systems keep), and every prefix with one later change added or one dropped.
    std::vector<std::vector<bool>> dirChoices() const {
        const std::size_t n = pendingDir_.size();
        std::vector<std::vector<bool>> choices;
        if (n <= 6) {
            for (unsigned mask = 0; mask < (1u << n); ++mask) {
                std::vector<bool> chosen(n);
                for (std::size_t i = 0; i < n; ++i) chosen[i] = ((mask >> i) & 1u) != 0;
                choices.push_back(chosen);
            }
            return choices;
        }
        for (std::size_t prefix = 0; prefix <= n; ++prefix) {
            std::vector<bool> chosen(n, false);
            for (std::size_t i = 0; i < prefix; ++i) chosen[i] = true;
            choices.push_back(chosen);
            for (std::size_t other = 0; other < n; ++other) {
                std::vector<bool> varied = chosen;
                varied[other] = !varied[other];
                if (other + 1 != prefix && other != prefix) choices.push_back(varied);
            }
        }
        return choices;
    }

    std::map<std::string, int> dir_, durableDir_;
    std::map<int, std::string> data_, durableData_;
    std::vector<Call> pendingDir_;
};

// Fast syncs for the starts on the crash states (what they make durable is not under test here).
class NoSyncOps : public FileOps {
public:
    int fsync(int) override { return 0; }
};

TEST(AllOrNothing, EveryStateAPowerCutCanLeaveStartsCleanlyAndKeepsEveryUpdateReportedDone) {
    const fs::path root = freshDir();
    // The visit once, its calls written down, and the files after each update.
    RecordingOps recording;
    std::vector<Files> after = {seed};
    {
        const fs::path dir = root / "recorded";
        copyFiles(seed, dir);
        Documents documents(dir.string(), nullptr, Documents::Storage::Disk, &recording);
        std::string message;
        ASSERT_EQ(documents.lock(message), Documents::LockResult::Locked) << message;
        AttemptValues attempt;
        StatisticsStore store(documents, PlayMode::Normal, attempt);
        auto done = [&] {
            recording.updateDone();
            after.push_back(statisticsFiles(dir));
        };
        store.startAttempt();
        done();
        for (int i = 0; i < 3; ++i) {
            attempt.currentPercent += 1;
            store.progress();
            done();
        }
        store.completion();
        done();
        store.leaveLevel();
        done();
        store.statisticsScreenLoad(false);
        done();
    }

    CrashStates model(seed);
    std::size_t updatesDone = 0;
    long statesChecked = 0;
    const fs::path dir = root / "crashed";
    for (std::size_t point = 0; point <= recording.calls.size(); ++point) {
        if (point > 0) {
            const Call& call = recording.calls[point - 1];
            model.apply(call);
            if (call.kind == Call::Kind::UpdateDone) ++updatesDone;
            // A state is only new where a call changed the disk.
            if (call.kind == Call::Kind::UpdateDone) continue;
        }
        for (const Files& state : model.states()) {
            ++statesChecked;
            copyFiles(state, dir);
            NoSyncOps ops;
            Documents next(dir.string(), nullptr, Documents::Storage::Disk, &ops);
            next.setWarningSink([](const std::string&) {});
            AttemptValues attempt;
            const StatisticsStore store(next, PlayMode::Normal, attempt);
            next.claimFiles({"savedSound.txt"});
            std::string message;
            ASSERT_EQ(next.lock(message), Documents::LockResult::Locked) << message;
            // A clean start: the journal finished and gone, no temporary file of the game left.
            std::vector<std::string> leftovers;
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.path().filename().string()[0] == '.') leftovers.push_back(entry.path().filename().string());
            EXPECT_TRUE(leftovers.empty()) << "call " << point << ": " << leftovers.front();
            // Every update reported done is there, and the one under way is whole or not there.
            const Files files = statisticsFiles(dir);
            const bool lastDone = files == after[updatesDone];
            const bool underWay = updatesDone + 1 < after.size() && files == after[updatesDone + 1];
            if (!lastDone && !underWay) {
                std::string shown;
                for (const auto& [name, text] : files) shown += name + "=" + text + " ";
                ADD_FAILURE() << "a power cut at call " << point << " of " << recording.calls.size() << " after "
                              << updatesDone << " updates leaves " << shown;
                return;
            }
        }
    }
    // How many states a power cut could leave were started from; the test's output says it.
    std::cout << "crash states checked: " << statesChecked << " at " << recording.calls.size() + 1
              << " points of the visit\n";
    RecordProperty("crashStates", static_cast<int>(statesChecked));
    EXPECT_GT(statesChecked, static_cast<long>(recording.calls.size()));
}

}  // namespace
}  // namespace drift
