// One update of the statistics reaches the disk all or nothing: a run stopped at any of the
// file-system calls of a level visit leaves, once the next start has finished what the journal
// says, the files of the last update done or of the one under way, never part of one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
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

}  // namespace
}  // namespace drift
