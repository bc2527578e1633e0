// A game asked to end by a signal (a closing terminal's SIGHUP, SIGQUIT, SIGTERM, Ctrl-C's SIGINT),
// headless or in a window, ends as after its own quit: the saves of the attempt under way are on
// disk, the trace is whole and ends with the quit, and the exit status is 0.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/storage/storage_support.h"
#include "tests/support/trace_format.h"

namespace drift::testing {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct SignalCase {
    const char* name;
    int signal;
    bool headless;
};

class QuitSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(QuitSignal, EndsTheRunAsAQuitDoes) {
    const SignalCase& c = GetParam();
    const fs::path work = freshDir(c.name);
    const fs::path data = work / "data";
    const fs::path input = work / "play.input";
    const fs::path trace = work / "trace.jsonl";
    {
        // Attempt after attempt, so that even a headless game, at full speed, is still playing
        // when the signal comes.
        std::ofstream script(input);
        script << "0 tap 100 174\n";
        for (int attempt = 1; attempt < 300; ++attempt) script << attempt * 5600 << " tap 130 240\n";
    }
    std::vector<std::string> args = {"--data-dir", data.string(),  "--input", input.string(),
                                     "--trace",    trace.string(), "--until", "1700000"};
    if (c.headless) args.insert(args.begin(), "--headless");
    ProgramProcess game(DRIFTBLOCK_BINARY, args, (work / "out.txt").string());
    ASSERT_TRUE(game.started());
    // Once the attempt has been counted, the game is asked to end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (readAll(data / "totalAttempt.txt") != "1" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(readAll(data / "totalAttempt.txt"), "1") << readAll(work / "out.txt");
    ASSERT_TRUE(game.running()) << "the game ended before it was asked to";
    game.kill(c.signal);
    const int status = game.wait();
    ASSERT_TRUE(WIFEXITED(status)) << c.name << " ended the game by itself: " << readAll(work / "out.txt");
    EXPECT_EQ(WEXITSTATUS(status), 0) << readAll(work / "out.txt");

    const std::vector<std::string> problems = traceFileProblems(trace.string());
    EXPECT_TRUE(problems.empty()) << describeProblems(problems);
    const std::vector<nlohmann::json> events = readTrace(trace.string());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["ev"], "quit");
    // Every write the trace names is on disk with its text: nothing was dropped on the way out.
    DirState written;
    for (const nlohmann::json& e : events)
        if (e["ev"] == "write") written[e["file"]] = e["text"];
    EXPECT_EQ(dirState(data.string()), written) << describe(dirState(data.string()));
}

const SignalCase signalCases[] = {
    {"hangUpHeadless", SIGHUP, true},       {"quitKeyHeadless", SIGQUIT, true},    {"terminateHeadless", SIGTERM, true},
    {"interruptHeadless", SIGINT, true},    {"hangUpInAWindow", SIGHUP, false},    {"quitKeyInAWindow", SIGQUIT, false},
    {"terminateInAWindow", SIGTERM, false}, {"interruptInAWindow", SIGINT, false},
};

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::ValuesIn(signalCases),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace drift::testing
