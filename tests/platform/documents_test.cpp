/*
 * Checks a store of small named text files against a real directory: tests lay out files, folders,
 * links and FIFOs by hand, act through Documents, then look at the disk with separate helpers so
 * that the class is not its own witness. A save writes a temporary file and renames it over the
 * old one, with a journal to finish saves that were cut short. A save that fails on the way leaves
 * the old file and waits in memory, where reads see it and the next save retries it; a file found
 * unreadable is refused instead. Taking the lock also clears leftovers and replays the journal,
 * and it relies on claimFiles() having been called first to know which names belong to the game.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/documents.h"
#include "runtime/trace.h"
#include "runtime/virtual_clock.h"
#include "stats/leading_number.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/test_files.h"

namespace drift {
namespace {

// The number a file of the documents directory begins with, as the statistics read it.
std::optional<double> numberIn(const Documents& documents, const std::string& file) {
    const std::optional<std::string> text = documents.readText(file);
    // No text and text without a leading number both end as nullopt, so a test that must tell them
    // apart also checks readText().
    if (!text) return std::nullopt;
    return leadingNumber(*text);
}

namespace fs = std::filesystem;
using drift::testing::fileText;
using drift::testing::freshDir;
using drift::testing::putFile;

// Sorted because directory_iterator gives entries in no fixed order. Names starting with a dot are
// included, which is how a forgotten temporary file or journal shows up in the comparisons.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DocumentsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so this initializer runs again for
    // each one.
    fs::path dir = freshDir();
};

TEST_F(DocumentsTest, MissingFileReadsAsNothing) {
    // The second argument is the write tracer; nullptr means that writes are not traced.
    Documents documents(dir.string(), nullptr);
    EXPECT_FALSE(documents.readText("currentAttempt.txt"));
    EXPECT_FALSE(numberIn(documents, "currentAttempt.txt"));
    // Here the directory itself is missing, and its parent too; reading still gives plain absence.
    Documents noDirectory((dir / "not" / "there").string(), nullptr);
    EXPECT_FALSE(noDirectory.readText("currentAttempt.txt"));
}

TEST_F(DocumentsTest, ReadsTheWholeContentByteForByte) {
    // The length is given because the second byte is a NUL: built from the bare literal, the
    // string would stop there and hold only "7". The other bytes would be changed by text-mode or
    // character-set conversion.
    const std::string binary("7\0\xff\r\n\x80junk", 10);
    putFile(dir / "a.txt", binary);
    putFile(dir / "empty.txt", "");
    Documents documents(dir.string(), nullptr);
    EXPECT_EQ(documents.readText("a.txt"), binary);
    // The number ends at the NUL, so the junk behind it does not spoil the 7.
    EXPECT_EQ(numberIn(documents, "a.txt"), 7.0);
    // An empty file is present with empty text, unlike a missing one, although neither gives a
    // number.
    EXPECT_EQ(documents.readText("empty.txt"), std::string());
    EXPECT_FALSE(numberIn(documents, "empty.txt"));
}

TEST_F(DocumentsTest, ReadsAtMostTheFirstMebibyte) {
    std::string big(2 * Documents::maxReadBytes + 17, '5');
    // The 'x' is the first byte past the limit. With a limit of 1048576 it sits at index 1048576,
    // so a read that is one byte too long would bring it in and fail the comparison below.
    big[Documents::maxReadBytes] = 'x';
    putFile(dir / "big.txt", big);
    Documents documents(dir.string(), nullptr);
    const std::optional<std::string> text = documents.readText("big.txt");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, big.substr(0, Documents::maxReadBytes));
    // A mebibyte of digits is far too large for a double.
    EXPECT_FALSE(numberIn(documents, "big.txt"));
}

TEST_F(DocumentsTest, SomethingOtherThanARegularFileReadsAsNothing) {
    fs::create_directory(dir / "folder.txt");
    // If the FIFO were opened as an ordinary file, this test would hang rather than fail.
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    Documents documents(dir.string(), nullptr);
    EXPECT_FALSE(documents.readText("folder.txt"));
    // A pipe with no writer would block a plain read for ever.
    EXPECT_FALSE(documents.readText("pipe.txt"));
}

TEST_F(DocumentsTest, ReplaceCreatesTheDirectoryAndWritesExactlyTheText) {
    // Neither level exists yet, so the first save has to create both.
    const fs::path nested = dir / "one" / "two";
    Documents documents(nested.string(), nullptr);
    ASSERT_TRUE(documents.replace("currentAttempt.txt", "12345"));
    EXPECT_EQ(fileText(nested / "currentAttempt.txt"), "12345");
    // Shorter than the text before it: writing over "12345" in place without truncating would
    // leave "72345".
    ASSERT_TRUE(documents.replace("currentAttempt.txt", "7"));
    EXPECT_EQ(fileText(nested / "currentAttempt.txt"), "7");
    EXPECT_EQ(documents.readText("currentAttempt.txt"), "7");
    // Empty text is a value like any other: it leaves an empty file and does not delete it.
    ASSERT_TRUE(documents.replace("currentAttempt.txt", ""));
    EXPECT_EQ(fileText(nested / "currentAttempt.txt"), "");
    // Nothing but the file itself is left behind.
    EXPECT_EQ(namesIn(nested), std::vector<std::string>{"currentAttempt.txt"});
}

TEST_F(DocumentsTest, EveryWriteIsTracedAndAFailedOneSaysSo) {
    VirtualClock clock;
    Trace trace(clock);
    const fs::path tracePath = dir / "trace.jsonl";
    ASSERT_TRUE(trace.open(tracePath.string()));
    // A regular file in the middle of a path makes creating the directory fail for root as well,
    // so this failure does not depend on who runs the test.
    putFile(dir / "plain", "a regular file where a directory should be");
    Documents good((dir / "docs").string(), writeTracer(trace));
    Documents bad((dir / "plain" / "docs").string(), writeTracer(trace));
    EXPECT_TRUE(good.replace("bestPercent.txt", "62"));
    EXPECT_FALSE(bad.replace("bestPercent.txt", "63"));
    // The file is read back below through a separate stream, which would miss lines still held in
    // the trace's buffer.
    trace.flush();

    std::ifstream in(tracePath);
    std::vector<nlohmann::json> events;
    // The trace is one JSON object per line; a malformed line makes parse() throw and so fails the
    // test.
    for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["ev"], "write");
    EXPECT_EQ(events[0]["file"], "bestPercent.txt");
    EXPECT_EQ(events[0]["text"], "62");
    // Success is shown by the absence of "ok"; the key appears, as false, for the write that
    // failed.
    EXPECT_FALSE(events[0].contains("ok"));
    EXPECT_EQ(events[1]["ev"], "write");
    EXPECT_EQ(events[1]["file"], "bestPercent.txt");
    EXPECT_EQ(events[1]["text"], "63");
    EXPECT_EQ(events[1]["ok"], false);
}

TEST_F(DocumentsTest, WriteFailsWithoutChangeWhenTheParentIsARegularFile) {
    putFile(dir / "plain", "x");
    Documents documents((dir / "plain" / "docs").string(), nullptr);
    EXPECT_FALSE(documents.replace("totalPercent.txt", "30"));
    EXPECT_EQ(fileText(dir / "plain"), "x");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"plain"});
    // The text stays pending: reads see it, and the next save tries it again.
    EXPECT_EQ(documents.readText("totalPercent.txt"), "30");
    // One file is waiting; the failed write was kept, not dropped.
    EXPECT_EQ(documents.pendingCount(), 1u);
}

TEST_F(DocumentsTest, OldFileSurvivesAWriteIntoAReadOnlyDirectory) {
    // Permissions do not stop root: an ordinary user makes the folder read-only and writes.
    drift::testing::asOrdinaryUser(dir, [this] {
        // Made inside the call so that the ordinary user owns the folder and may change its
        // permissions.
        const fs::path own = dir / "documents";
        fs::create_directory(own);
        Documents documents(own.string(), nullptr);
        ASSERT_TRUE(documents.replace("totalPercent.txt", "30"));
        // Without the write bit no entry can be added or renamed here, but the existing file could
        // still be opened and overwritten. That the old "30" survives therefore shows that a save
        // does not write into the old file directly.
        fs::permissions(own, fs::perms::owner_read | fs::perms::owner_exec);
        // The result is kept and checked only after the permissions are back, so that the folder
        // can be emptied again whatever the checks say.
        const bool written = documents.replace("totalPercent.txt", "45");
        fs::permissions(own, fs::perms::owner_all);
        EXPECT_FALSE(written);
        EXPECT_EQ(fileText(own / "totalPercent.txt"), "30");
        EXPECT_EQ(documents.readText("totalPercent.txt"), "45");  // pending
        EXPECT_EQ(namesIn(own), std::vector<std::string>{"totalPercent.txt"});
    });
}

TEST_F(DocumentsTest, OldFileSurvivesWhenTheTemporaryFileCannotBeMadeAndTheNextSaveTriesAgain) {
    // Works as root too: a non-empty directory in the temporary file's place cannot be removed
    // or opened as a file.
    Documents documents(dir.string(), nullptr);
    // Failures are expected here, so their warnings are thrown away instead of cluttering the test
    // output.
    documents.setWarningSink([](const std::string&) {});
    ASSERT_TRUE(documents.replace("totalPercent.txt", "30"));
    // The name contains the process id, so it has to be asked for and cannot be spelled out.
    const fs::path blocker = dir / Documents::temporaryName("totalPercent.txt");
    fs::create_directories(blocker / "inside");
    EXPECT_FALSE(documents.replace("totalPercent.txt", "45"));
    EXPECT_EQ(fileText(dir / "totalPercent.txt"), "30");
    EXPECT_EQ(documents.readText("totalPercent.txt"), "45");
    // The failed save must not clear its way by deleting a whole directory tree.
    EXPECT_TRUE(fs::is_directory(blocker / "inside"));
    // Still in the way at the next save of another file: that one is saved, the first still waits
    // (and the journal of the two stays, for the next start to finish).
    EXPECT_TRUE(documents.replace("bestPercent.txt", "7"));
    EXPECT_EQ(fileText(dir / "bestPercent.txt"), "7");
    // Only totalPercent.txt still waits; bestPercent.txt was written although it was saved in the
    // same round.
    EXPECT_EQ(documents.pendingCount(), 1u);
    EXPECT_TRUE(fs::exists(dir / Documents::journalName));
    // Once the way is clear, the next save takes the pending write with it.
    fs::remove_all(blocker);
    EXPECT_TRUE(documents.replace("bestPercent.txt", "8"));
    EXPECT_EQ(fileText(dir / "totalPercent.txt"), "45");
    EXPECT_EQ(fileText(dir / "bestPercent.txt"), "8");
    EXPECT_EQ(documents.pendingCount(), 0u);
    // The journal may go only when no write it lists is still waiting.
    EXPECT_FALSE(fs::exists(dir / Documents::journalName));
}

TEST_F(DocumentsTest, WriteOverADirectoryFailsAndLeavesNoTemporaryFile) {
    // A file cannot be renamed over a directory, so this save fails at its last step, when the
    // temporary file may already exist and has to be cleaned up.
    fs::create_directories(dir / "bestAttempt.txt" / "inside");
    Documents documents(dir.string(), nullptr);
    EXPECT_FALSE(documents.replace("bestAttempt.txt", "3"));
    EXPECT_TRUE(fs::is_directory(dir / "bestAttempt.txt" / "inside"));
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"bestAttempt.txt"});
}

TEST_F(DocumentsTest, LeftoverTemporaryFileIsNotReadAndIsReplacedByTheNextWrite) {
    Documents documents(dir.string(), nullptr);
    ASSERT_TRUE(documents.replace("currentAttempt.txt", "5"));
    // A crash between writing the temporary file and renaming it leaves both.
    const fs::path leftover = dir / Documents::temporaryName("currentAttempt.txt");
    // The leftover carries this process's own id, so the next save wants exactly this name and has
    // to cope with finding it taken.
    putFile(leftover, "999");
    EXPECT_EQ(documents.readText("currentAttempt.txt"), "5");
    EXPECT_EQ(numberIn(documents, "currentAttempt.txt"), 5.0);

    ASSERT_TRUE(documents.replace("currentAttempt.txt", "6"));
    EXPECT_EQ(documents.readText("currentAttempt.txt"), "6");
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"currentAttempt.txt"});
}

TEST_F(DocumentsTest, WriteNeverFollowsALinkLeftInTheTemporaryFilesPlace) {
    const fs::path docs = dir / "docs";
    fs::create_directory(docs);
    putFile(dir / "elsewhere.txt", "keep");
    // Opening the temporary name through this link would overwrite elsewhere.txt, outside the
    // documents directory.
    fs::create_symlink(dir / "elsewhere.txt", docs / Documents::temporaryName("bestPercent.txt"));
    Documents documents(docs.string(), nullptr);
    ASSERT_TRUE(documents.replace("bestPercent.txt", "80"));
    EXPECT_EQ(fileText(docs / "bestPercent.txt"), "80");
    EXPECT_EQ(fileText(dir / "elsewhere.txt"), "keep");
    // Needed beside the content check: had the link itself been renamed into place, reading
    // through it would also give "80".
    EXPECT_FALSE(fs::is_symlink(docs / "bestPercent.txt"));
}

TEST_F(DocumentsTest, NamesThatAreNotPlainFileNamesAreRefused) {
    const fs::path docs = dir / "docs";
    Documents documents(docs.string(), nullptr);
    putFile(dir / "outside.txt", "keep");
    // A path upwards, a path downwards, no name at all, and the two names that mean a directory
    // rather than a file.
    for (const std::string name : {"../outside.txt", "sub/file.txt", "", ".", ".."}) {
        EXPECT_FALSE(documents.replace(name, "1")) << name;
        EXPECT_FALSE(documents.readText(name)) << name;
    }
    EXPECT_EQ(fileText(dir / "outside.txt"), "keep");
    EXPECT_FALSE(fs::exists(docs / "sub"));
}

TEST_F(DocumentsTest, NoDirectoryMeansNoFiles) {
    Documents documents("", nullptr);
    EXPECT_FALSE(documents.replace("savedSound.txt", "0"));
    EXPECT_FALSE(documents.readText("savedSound.txt"));
    // An empty directory joined with a name gives a bare relative path, so a careless save would
    // land in the working directory.
    EXPECT_FALSE(fs::exists("savedSound.txt"));
}

// Collects the storage warnings of one Documents object instead of printing them.
struct Warnings {
    std::vector<std::string> lines;
    // The returned function keeps a pointer to this object, so the object must stay alive and in
    // place for as long as the sink can be called.
    std::function<void(const std::string&)> sink() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

using drift::testing::asOrdinaryUser;

TEST_F(DocumentsTest, AFileThatCannotBeReadIsUnknownAndNeverOverwritten) {
    // Root can read a file of any mode, so the permission bits below mean something only for an
    // ordinary user.
    asOrdinaryUser(dir, [this] {
        putFile(dir / "totalAttempt.txt", "99");
        putFile(dir / "bestPercent.txt", "88");
        fs::permissions(dir / "totalAttempt.txt", fs::perms::none);
        fs::permissions(dir / "bestPercent.txt", fs::perms::none);
        Warnings warnings;
        Documents documents(dir.string(), nullptr);
        documents.setWarningSink(warnings.sink());
        EXPECT_EQ(documents.read("totalAttempt.txt").status, DocumentRead::Status::Unreadable);
        EXPECT_FALSE(numberIn(documents, "totalAttempt.txt"));
        EXPECT_TRUE(documents.unreadable("totalAttempt.txt"));
        // The content is unknown, so a count started afresh must not replace the 99 that is really
        // there.
        EXPECT_FALSE(documents.replace("totalAttempt.txt", "1"));
        // The second file is first met through readText() instead of read(); both ways must
        // remember the failure.
        EXPECT_FALSE(documents.readText("bestPercent.txt"));
        EXPECT_FALSE(documents.replace("bestPercent.txt", "0"));
        // The other files are not disturbed by the ones that failed.
        EXPECT_TRUE(documents.replace("currentAttempt.txt", "5"));
        EXPECT_EQ(documents.readText("currentAttempt.txt"), "5");

        fs::permissions(dir / "totalAttempt.txt", fs::perms::owner_read | fs::perms::owner_write);
        fs::permissions(dir / "bestPercent.txt", fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(fileText(dir / "totalAttempt.txt"), "99");
        EXPECT_EQ(fileText(dir / "bestPercent.txt"), "88");
        // Readable again, but this run already said it could not read it: it stays unknown.
        EXPECT_EQ(documents.read("totalAttempt.txt").status, DocumentRead::Status::Unreadable);
        EXPECT_FALSE(documents.replace("totalAttempt.txt", "2"));
        EXPECT_EQ(fileText(dir / "totalAttempt.txt"), "99");

        // Said once for each file, naming it and why.
        ASSERT_EQ(warnings.lines.size(), 2u);
        EXPECT_NE(warnings.lines[0].find((dir / "totalAttempt.txt").string()), std::string::npos) << warnings.lines[0];
        EXPECT_NE(warnings.lines[0].find("Permission denied"), std::string::npos) << warnings.lines[0];
        EXPECT_NE(warnings.lines[1].find("bestPercent.txt"), std::string::npos) << warnings.lines[1];
    });
}

TEST_F(DocumentsTest, SomethingInAFilesPlaceIsUnreadableAndLeftAlone) {
    fs::create_directories(dir / "savedSound.txt" / "inside");
    ASSERT_EQ(::mkfifo((dir / "currentAttempt.txt").c_str(), 0600), 0);
    Warnings warnings;
    Documents documents(dir.string(), nullptr);
    documents.setWarningSink(warnings.sink());
    for (const char* name : {"savedSound.txt", "currentAttempt.txt"}) {
        EXPECT_EQ(documents.read(name).status, DocumentRead::Status::Unreadable) << name;
        // A rename would fail on the directory by itself but would quietly replace the FIFO, so
        // for the second name the refusal has to come from knowing what is there.
        EXPECT_FALSE(documents.replace(name, "0")) << name;
    }
    EXPECT_TRUE(fs::is_directory(dir / "savedSound.txt" / "inside"));
    EXPECT_TRUE(fs::is_fifo(dir / "currentAttempt.txt"));
    ASSERT_EQ(warnings.lines.size(), 2u);
    EXPECT_NE(warnings.lines[0].find("is a directory"), std::string::npos) << warnings.lines[0];
    EXPECT_NE(warnings.lines[1].find("is a FIFO"), std::string::npos) << warnings.lines[1];
    // Only a missing file is absent.
    EXPECT_EQ(documents.read("totalAttempt.txt").status, DocumentRead::Status::Absent);
}

TEST_F(DocumentsTest, AFailedWriteIsSaidOncePerFile) {
    putFile(dir / "plain", "a regular file where the data directory should be");
    Warnings warnings;
    Documents documents((dir / "plain").string(), nullptr);
    documents.setWarningSink(warnings.sink());
    // The same file fails twice and is reported once; the failure of another file further down
    // gets its own line.
    EXPECT_FALSE(documents.replace("currentAttempt.txt", "1"));
    EXPECT_FALSE(documents.replace("currentAttempt.txt", "2"));
    EXPECT_FALSE(documents.replace("totalAttempt.txt", "1"));
    ASSERT_EQ(warnings.lines.size(), 2u);
    EXPECT_NE(warnings.lines[0].find((dir / "plain" / "currentAttempt.txt").string()), std::string::npos)
        << warnings.lines[0];
    EXPECT_NE(warnings.lines[1].find("totalAttempt.txt"), std::string::npos) << warnings.lines[1];
    EXPECT_EQ(fileText(dir / "plain"), "a regular file where the data directory should be");
}

TEST_F(DocumentsTest, OneDirectoryIsLockedByOneHolderAtATime) {
    std::string message;
    // Held by pointer so that the test can end the first holder, and with it the lock, at a chosen
    // moment.
    auto first = std::make_unique<Documents>(dir.string(), nullptr);
    ASSERT_EQ(first->lock(message), Documents::LockResult::Locked) << message;
    // Both holders live in one process. POSIX record locks belong to the process and would by
    // themselves let the second one in, so changing the kind of lock can break this.
    Documents second(dir.string(), nullptr);
    EXPECT_EQ(second.lock(message), Documents::LockResult::Busy);
    EXPECT_NE(message.find(dir.string()), std::string::npos) << message;
    EXPECT_NE(message.find("another running game"), std::string::npos) << message;
    first.reset();
    // The same object that was told Busy may try again; a refused attempt is not remembered.
    EXPECT_EQ(second.lock(message), Documents::LockResult::Locked) << message;
    // The lock is on the directory itself: no file of its own appears among the game's files.
    EXPECT_TRUE(namesIn(dir).empty());
}

TEST_F(DocumentsTest, TheLockOfAKilledProcessIsGone) {
    // The child reports through this pipe once it has tried the lock. Without it the parent could
    // try first and get the lock itself.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // Output still buffered at the fork would be copied into the child, which could then print it
    // a second time.
    std::fflush(nullptr);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    // The child must never return into the test runner, or the remaining tests would run twice. It
    // leaves only by _exit(), which skips exit handlers, or by being killed.
    if (holder == 0) {
        Documents documents(dir.string(), nullptr);
        std::string message;
        const char result = documents.lock(message) == Documents::LockResult::Locked ? 'y' : 'n';
        if (::write(ready[1], &result, 1) != 1) _exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char result = 0;
    // The parent has closed its own write end, so if the child dies early this read returns 0 and
    // the test fails instead of waiting for ever.
    ASSERT_EQ(::read(ready[0], &result, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(result, 'y');
    std::string message;
    Documents documents(dir.string(), nullptr);
    EXPECT_EQ(documents.lock(message), Documents::LockResult::Busy);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // The child has been waited for, not just signalled: kill() can return before the process is
    // gone, while after waitpid() its descriptors are closed and the lock is released.
    EXPECT_EQ(documents.lock(message), Documents::LockResult::Locked) << message;
}

TEST_F(DocumentsTest, LockingRemovesTemporaryFilesLeftByAKilledRun) {
    putFile(dir / "currentAttempt.txt", "41");
    // Left by process 4242, not by this one: the clean-up goes by the claimed name in the middle,
    // whatever the number. The next line is the form without a number.
    putFile(dir / ".currentAttempt.txt.4242.tmp", "42");
    putFile(dir / ".totalAttempt.txt.tmp", "");
    // The journal is written through a temporary file too. Its own name begins with a dot, hence
    // the two dots here.
    putFile(dir / "..update-journal.77.tmp", "{");
    putFile(dir / "notes.txt", "the player's own file");
    // A shared folder: temporary files of other programs, even ones that look like ours, stay.
    putFile(dir / ".thesis.tmp", "the player's own temporary file");
    // It has the right form with a number, but notes.txt is not claimed below, so it stays.
    putFile(dir / ".notes.txt.123.tmp", "another program's");
    putFile(dir / ".currentAttempt.txt.pid.tmp", "not a process id");
    fs::create_directories(dir / ".folder.tmp");
    Documents documents(dir.string(), nullptr);
    // This has to come before lock(), which does the clean-up and knows the game's files only from
    // this list.
    documents.claimFiles({"currentAttempt.txt", "totalAttempt.txt"});
    std::string message;
    ASSERT_EQ(documents.lock(message), Documents::LockResult::Locked) << message;
    // Of nine entries three are gone: the two temporary files of claimed names and the journal's.
    // The directory .folder.tmp stays.
    EXPECT_EQ(namesIn(dir),
              (std::vector<std::string>{".currentAttempt.txt.pid.tmp", ".folder.tmp", ".notes.txt.123.tmp",
                                        ".thesis.tmp", "currentAttempt.txt", "notes.txt"}));
    EXPECT_EQ(fileText(dir / "currentAttempt.txt"), "41");
}

TEST_F(DocumentsTest, ADirectoryThatCannotBeLockedIsNeverWritten) {
    putFile(dir / "plain", "x");
    Documents documents((dir / "plain" / "docs").string(), nullptr);
    Warnings warnings;
    documents.setWarningSink(warnings.sink());
    std::string message;
    EXPECT_EQ(documents.lock(message), Documents::LockResult::Unavailable);
    EXPECT_NE(message.find("nothing is saved this run"), std::string::npos) << message;
    // Fails closed: no write is tried (and said) file by file.
    EXPECT_FALSE(documents.replace("totalPercent.txt", "30"));
    EXPECT_FALSE(documents.replace("bestPercent.txt", "31"));
    // The lock's message has already said that nothing is saved, so a warning for each file would
    // only repeat it.
    EXPECT_TRUE(warnings.lines.empty());
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"plain"});
}

TEST_F(DocumentsTest, AnUpdateJournalLeftByAStoppedRunIsFinishedByTheLock) {
    putFile(dir / "currentAttempt.txt", "3");
    putFile(dir / "totalAttempt.txt", "44");
    // As if the run stopped before any rename: two files hold older values and currentPercent.txt
    // does not exist yet. The replay has to update the first two and create the third.
    putFile(dir / Documents::journalName,
            R"({"files":[["currentPercent.txt","0"],["currentAttempt.txt","4"],["totalAttempt.txt","45"]]})");
    Documents documents(dir.string(), nullptr);
    documents.claimFiles({"currentAttempt.txt", "totalAttempt.txt", "currentPercent.txt"});
    std::string message;
    ASSERT_EQ(documents.lock(message), Documents::LockResult::Locked) << message;
    // The journal is gone as well; left behind, it would put these values back over newer ones at
    // a later start.
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"currentAttempt.txt", "currentPercent.txt", "totalAttempt.txt"}));
    EXPECT_EQ(fileText(dir / "currentAttempt.txt"), "4");
    EXPECT_EQ(fileText(dir / "totalAttempt.txt"), "45");
    EXPECT_EQ(fileText(dir / "currentPercent.txt"), "0");
}

TEST_F(DocumentsTest, AJournalThatCannotBeUsedIsDroppedAndTheFilesAreLeftAsTheyAre) {
    struct Case {
        const char* label;
        std::string journal;
    };
    // The cases fail at different depths: text that does not parse, then well-formed JSON whose
    // name is not claimed or leads outside the directory, then a claimed name whose value is the
    // number 4 instead of a string.
    const Case cases[] = {
        {"torn", R"({"files":[["currentAttempt.txt","4"],["tot)"},
        {"notJson", "\x01\x02"},
        {"nameNotClaimed", R"({"files":[["adSettings.json","{}"]]})"},
        {"pathOutside", R"({"files":[["../currentAttempt.txt","9"]]})"},
        {"wrongShape", R"({"files":[["currentAttempt.txt",4]]})"},
    };
    for (const Case& c : cases) {
        // A folder for each case, so that what one leaves behind cannot affect the next.
        const fs::path docs = dir / c.label;
        fs::create_directories(docs);
        putFile(docs / "currentAttempt.txt", "3");
        putFile(docs / Documents::journalName, c.journal);
        Documents documents(docs.string(), nullptr);
        documents.claimFiles({"currentAttempt.txt"});
        Warnings warnings;
        documents.setWarningSink(warnings.sink());
        std::string message;
        // A bad journal does not stop the game from starting: the directory is still locked and
        // usable.
        ASSERT_EQ(documents.lock(message), Documents::LockResult::Locked) << message;
        // This also shows that adSettings.json was not created from the journal that named it.
        EXPECT_EQ(namesIn(docs), std::vector<std::string>{"currentAttempt.txt"}) << c.label;
        EXPECT_EQ(fileText(docs / "currentAttempt.txt"), "3") << c.label;
        ASSERT_EQ(warnings.lines.size(), 1u) << c.label;
        EXPECT_NE(warnings.lines[0].find("damaged update journal"), std::string::npos) << warnings.lines[0];
    }
}

TEST_F(DocumentsTest, TemporaryNamesBelongToTheWritingProcess) {
    const std::string name = Documents::temporaryName("bestPercent.txt");
    // With process id 4242 this would be .bestPercent.txt.4242.tmp.
    EXPECT_EQ(name, ".bestPercent.txt." + std::to_string(::getpid()) + ".tmp");
    EXPECT_TRUE(Documents::isTemporaryName(name));
    EXPECT_TRUE(Documents::isTemporaryName(".bestPercent.txt.tmp"));
    // Each lacks something: the first has neither leading dot nor ending, the second has nothing
    // between them, the third lacks the dot and the fourth the ending.
    for (const char* other : {"bestPercent.txt", ".tmp", "bestPercent.tmp", ".hidden"})
        EXPECT_FALSE(Documents::isTemporaryName(other)) << other;
}

TEST_F(DocumentsTest, MemoryStorageTouchesNothingOnDisk) {
    putFile(dir / "currentAttempt.txt", "7");
    Documents documents(dir.string(), nullptr, Documents::Storage::Memory);
    std::string message;
    // Reported as Locked so that callers need no special case, though nothing on disk is held, as
    // the end of this test shows.
    EXPECT_EQ(documents.lock(message), Documents::LockResult::Locked);
    // The 7 on disk is not visible: memory storage starts empty instead of loading what the
    // directory holds.
    EXPECT_FALSE(documents.readText("currentAttempt.txt"));
    EXPECT_TRUE(documents.replace("currentAttempt.txt", "8"));
    EXPECT_EQ(documents.readText("currentAttempt.txt"), "8");
    EXPECT_EQ(numberIn(documents, "currentAttempt.txt"), 8.0);
    EXPECT_EQ(fileText(dir / "currentAttempt.txt"), "7");
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"currentAttempt.txt"});
    // A second game on the same directory is not kept out by one that writes nothing there.
    Documents onDisk(dir.string(), nullptr);
    // The memory object is still alive here, so a lock it had really taken would make this Busy.
    EXPECT_EQ(onDisk.lock(message), Documents::LockResult::Locked) << message;
}

}  // namespace
}  // namespace drift
