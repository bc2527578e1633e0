// One data directory belongs to one running game: a second one on it is refused with a message
// and leaves everything as it was; once the first is gone, the next game counts on.
#include <gtest/gtest.h>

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

    // The first game plays one attempt (attempt 42), dies and waits on the fail screen: it never
    // quits by itself within the test.
    GameProcess first({"--headless", "--data-dir", data.string(), "--input", input.string(), "--until", "999999999"},
                      (work / "first.out").string());
    ASSERT_TRUE(first.started());
    // Once its files have stayed the same for a while, it has left the level and writes no more.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    DirState before = dirState(data.string());
    auto stableSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const DirState now = dirState(data.string());
        if (now != before) {
            before = now;
            stableSince = std::chrono::steady_clock::now();
        } else if (before.size() == 10 &&
                   std::chrono::steady_clock::now() - stableSince > std::chrono::milliseconds(500)) {
            break;
        }
    }
    ASSERT_EQ(before.size(), 10u) << describe(before);
    ASSERT_EQ(before["currentAttempt.txt"], "42");
    ASSERT_EQ(before["totalAttempt.txt"], "100");
    const ProgramResult second =
        runProgram({"--headless", "--data-dir", data.string(), "--input", input.string(), "--until", "3000", "--trace",
                    (work / "second.jsonl").string(), "--record", (work / "second.input").string()},
                   (work / "second.out").string());
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("is in use by another running game"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find(data.string()), std::string::npos) << second.output;
    EXPECT_EQ(dirState(data.string()), before);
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
    EXPECT_EQ(after.at("currentAttempt.txt"), "43");
    EXPECT_EQ(after.at("totalAttempt.txt"), "101");
    EXPECT_EQ(after.at("savedSound.txt"), "1");
    EXPECT_EQ(readAll(work / "third.out"), "");
}

}  // namespace
}  // namespace drift::testing
