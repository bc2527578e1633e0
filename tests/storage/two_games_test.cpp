// One data directory belongs to one running game: a second one on it is refused with a message
// and leaves everything as it was; once the first is gone, the next game counts on.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/storage/storage_support.h"

namespace drift::testing {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits until a running game holds the directory: a lock of our own on it is refused.
bool heldByAnother(const fs::path& data) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(fd);
            if (held) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A game in a window (with no display), paced in real time: an attempt at once, and after its
// death another from the fail screen, then it waits there until it is told to quit.
fs::path writtenInput(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
    return path;
}

struct WindowedGame {
    WindowedGame(const fs::path& work, const fs::path& data)
        : input(writtenInput(work / "twice.input", "0 tap 100 174\n5600 tap 130 240\n")),
          output(work / "first.out"),
          game(DRIFTBLOCK_BINARY, {"--data-dir", data.string(), "--input", input.string(), "--until", "600000"},
               output.string()) {}
    fs::path input, output;
    ProgramProcess game;
};

TEST(TwoGames, ADataDirectoryMovedAwayKeepsItsGameAndANewOneInItsPlaceIsAnothersAlone) {
    const fs::path work = freshDir("moved");
    const fs::path data = work / "data";
    fs::create_directories(data);
    WindowedGame first(work, data);
    ASSERT_TRUE(heldByAnother(data)) << readAll(first.output);
    fs::rename(data, work / "data.old");

    // A second game on the name: a directory of its own, which the first never writes into.
    const fs::path input = work / "once.input";
    std::ofstream(input) << "0 tap 100 174\n";
    const ProgramResult second =
        runProgram({"--headless", "--data-dir", data.string(), "--input", input.string(), "--until", "6000"},
                   (work / "second.out").string());
    EXPECT_EQ(second.status, 0) << second.output;
    // The first game's second attempt, paced in real time (a slow build takes longer to get there).
    const fs::path movedCount = work / "data.old" / "totalAttempt.txt";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (readAll(movedCount) != "2" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    first.game.kill(SIGTERM);
    EXPECT_EQ(first.game.wait(), 0) << readAll(first.output);

    const DirState mine = dirState(data.string());
    EXPECT_EQ(mine.at("currentAttempt.txt"), "1") << describe(mine);
    EXPECT_EQ(mine.at("totalAttempt.txt"), "1") << describe(mine);
    const DirState moved = dirState((work / "data.old").string());
    EXPECT_EQ(moved.at("currentAttempt.txt"), "2") << describe(moved);
    EXPECT_EQ(moved.at("totalAttempt.txt"), "2") << describe(moved);
}

TEST(TwoGames, ADataDirectoryDeletedUnderARunningGameStopsItsSavingWithOneMessage) {
    const fs::path work = freshDir("deleted");
    const fs::path data = work / "data";
    fs::create_directories(data);
    WindowedGame first(work, data);
    ASSERT_TRUE(heldByAnother(data)) << readAll(first.output);
    // The game may write a file into the folder while it is being removed, so removal is tried
    // again until the folder is gone.
    std::error_code removing;
    for (int tries = 0; tries < 100; ++tries) {
        fs::remove_all(data, removing);
        if (!fs::exists(data)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(fs::exists(data)) << removing.message();
    // The next save finds the directory gone; the saves after it (the second attempt's, 5.6 s of
    // play later) must say nothing more.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (readAll(first.output).find("has gone") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::seconds(7));
    first.game.kill(SIGTERM);
    EXPECT_EQ(first.game.wait(), 0);
    // Never made again in its place, where another game may be by now.
    EXPECT_FALSE(fs::exists(data));
    const std::string output = readAll(first.output);
    EXPECT_EQ(output.find("has gone; nothing more is saved this run"),
              output.rfind("has gone; nothing more is saved this run"))
        << output;
    EXPECT_NE(output.find("the data directory " + data.string() + " has gone"), std::string::npos) << output;
}

TEST(TwoGames, AHeadlessAutoplayerOnADirectoryInUseIsRefusedBeforeItPlans) {
    const fs::path work = freshDir("autoplay");
    const fs::path data = work / "data";
    fs::create_directories(data);
    const int held = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const ProgramResult run =
        runProgram({"--headless", "--autoplay", "normal", "--data-dir", data.string()}, (work / "out.txt").string());
    ::close(held);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("is in use by another running game"), std::string::npos) << run.output;
    // Its search, which takes a minute, never began: no progress line.
    EXPECT_EQ(run.output.find("of play"), std::string::npos) << run.output;
}

TEST(TwoGames, TheSecondOnOneDataDirectoryIsRefusedAndNothingIsLost) {
    const fs::path work = freshDir("two");
    const fs::path data = work / "data";
    fs::create_directories(data);
    for (const auto& [name, text] : {std::pair<const char*, const char*>{"currentAttempt.txt", "41"},
                                     {"totalAttempt.txt", "99"},
                                     {"savedSound.txt", "1"}})
        std::ofstream(data / name) << text;
    const fs::path input = work / "play.input";
    std::ofstream(input) << "0 tap 100 174\n";

    // The first game runs in a window (with no display), paced in real time: it shows the menu,
    // saves the sound setting and waits there for a player until it is killed.
    ProgramProcess first(DRIFTBLOCK_BINARY, {"--data-dir", data.string(), "--until", "600000"},
                         (work / "first.out").string());
    ASSERT_TRUE(first.started());
    // It holds the directory once a lock of our own on it is refused.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool held = false;
    while (!held && std::chrono::steady_clock::now() < deadline) {
        const int fd = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(held) << readAll(work / "first.out");
    const DirState before = dirState(data.string());

    // The second game would play an attempt; it is refused before it reads or writes anything.
    const ProgramResult second =
        runProgram({"--headless", "--data-dir", data.string(), "--input", input.string(), "--until", "3000", "--trace",
                    (work / "second.jsonl").string(), "--record", (work / "second.input").string()},
                   (work / "second.out").string());
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("is in use by another running game"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find(data.string()), std::string::npos) << second.output;
    EXPECT_EQ(dirState(data.string()), before);
    EXPECT_TRUE(first.running());
    // Refused before it opened anything of its own either.
    EXPECT_FALSE(fs::exists(work / "second.jsonl"));
    EXPECT_FALSE(fs::exists(work / "second.input"));

    // The kernel drops the lock of a killed game; the next one counts on from its files.
    first.kill(SIGKILL);
    first.wait();
    const ProgramResult third =
        runProgram({"--headless", "--data-dir", data.string(), "--input", input.string(), "--until", "3000"},
                   (work / "third.out").string());
    EXPECT_EQ(third.status, 0) << third.output;
    const DirState after = dirState(data.string());
    EXPECT_EQ(after.at("currentAttempt.txt"), "42");
    EXPECT_EQ(after.at("totalAttempt.txt"), "100");
    EXPECT_EQ(after.at("savedSound.txt"), "1");
    EXPECT_EQ(readAll(work / "third.out"), "");
}

}  // namespace
}  // namespace drift::testing
