// The program as a user runs it: exit codes, messages, and a headless trace that follows the
// trace format and is the same on every run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

struct ProgramRun {
    int status = -1;
    std::string output;  // standard output and error together
};

ProgramRun runGame(const std::string& args, const std::string& env = "") {
    const std::string command = env + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + DRIFTBLOCK_BINARY " " + args + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CommandLine, HelpAndVersionExitZero) {
    ProgramRun help = runGame("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--data-dir", "--headless", "--input", "--record", "--trace", "--until", "--screenshot"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    ProgramRun version = runGame("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("driftblock"), std::string::npos);
}

TEST(CommandLine, BadOptionsExitTwo) {
    for (const char* args : {"--no-such-option", "--until minus", "--until -5", "--screenshot 100", "--screenshot x:y.png"}) {
        ProgramRun run = runGame(std::string("--headless ") + args);
        EXPECT_EQ(run.status, 2) << args << "\n" << run.output;
    }
}

TEST(CommandLine, ABadInputScriptNamesTheFileAndLine) {
    const std::string dir = freshDir("input");
    struct Case {
        const char* content;
        const char* line;
    };
    const Case cases[] = {
        {"100 tap 10 10\n200 poke 10 10\n", ":2:"},
        {"# comment\n\n100 tap 10\n", ":3:"},
        {"abc tap 10 10\n", ":1:"},
        {"100 tap 10 ten\n", ":1:"},
        {"200 tap 1 1\n100 tap 1 1\n", ":2:"},
        {"100 tap 1 1 extra\n", ":1:"},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string path = dir + "/bad" + std::to_string(i++) + ".input";
        std::ofstream(path) << c.content;
        ProgramRun run = runGame("--headless --until 100 --input " + path);
        EXPECT_EQ(run.status, 2) << c.content;
        EXPECT_NE(run.output.find(path + c.line), std::string::npos) << run.output;
    }
    ProgramRun missing = runGame("--headless --until 100 --input " + dir + "/none.input");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("none.input"), std::string::npos);
}

TEST(CommandLine, AMissingAssetStopsStartUpNamingIt) {
    const std::string root = freshDir("root");
    ProgramRun run = runGame("--headless --until 100 --data-dir " + freshDir("data"), "DRIFTBLOCK_ROOT=" + root);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("background2.png"), std::string::npos) << run.output;
}

TEST(CommandLine, ABrokenLayoutStopsStartUpNamingTheRecordAndTheRule) {
    namespace fs = std::filesystem;
    const std::string root = freshDir("root");
    fs::create_directory_symlink(fs::path(DRIFTBLOCK_SOURCE_DIR) / "assets", fs::path(root) / "assets");
    fs::create_directories(fs::path(root) / "level");
    std::string layout = readAll(std::string(DRIFTBLOCK_SOURCE_DIR) + "/level/level1.json");
    // blueWall9, the first trigger, is made to drift up instead of down.
    const auto at = layout.find("\"name\": \"blueWall9\"");
    ASSERT_NE(at, std::string::npos);
    const auto direction = layout.find("\"Down\"", at);
    ASSERT_NE(direction, std::string::npos);
    layout.replace(direction, 6, "\"Up\"");
    std::ofstream(root + "/level/level1.json") << layout;
    ProgramRun run = runGame("--headless --until 100 --data-dir " + freshDir("data"), "DRIFTBLOCK_ROOT=" + root);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("level1.json"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("blueWall9"), std::string::npos) << run.output;

    std::ofstream(root + "/level/level1.json") << "[{\"name\": ";
    run = runGame("--headless --until 100 --data-dir " + freshDir("data"), "DRIFTBLOCK_ROOT=" + root);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("level1.json"), std::string::npos) << run.output;
}

TEST(HeadlessRun, TraceFollowsTheFormatAndRepeatsExactly) {
    const std::string dir = freshDir("run");
    const std::string input = dir + "/touches.input";
    // Sound off, on again, the about screen and back, then a few taps on empty space.
    std::ofstream(input) << "# a short visit\n500 tap 240 208\n900 tap 240 208\n1200 tap 240 284\n"
                            "2600 down 300 260\n2650 up 300 260\n4000 tap 10 10\n";
    std::string traces[2];
    for (int i = 0; i < 2; ++i) {
        const std::string trace = dir + "/trace" + std::to_string(i) + ".jsonl";
        const std::string record = dir + "/record" + std::to_string(i) + ".input";
        ProgramRun run = runGame("--headless --until 5000 --data-dir " + freshDir("data") + " --input " + input +
                          " --trace " + trace + " --record " + record);
        ASSERT_EQ(run.status, 0) << run.output;
        traces[i] = readAll(trace);
        // The recording replays as the same touches.
        EXPECT_NE(readAll(record).find("1200 down 240 284"), std::string::npos) << readAll(record);
    }
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_NE(traces[0].find("\"scene\":\"about\""), std::string::npos);
    EXPECT_NE(traces[0].find("\"ev\":\"quit\""), std::string::npos);

    const std::string checker = std::string(DRIFTBLOCK_SOURCE_DIR) + "/../shared/tools/trace-check";
    if (!std::ifstream(checker)) GTEST_SKIP() << "trace-check not found at " << checker;
    ProgramRun check;
    {
        FILE* pipe = popen((checker + " " + dir + "/trace0.jsonl 2>&1").c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) check.output.append(buffer, n);
        const int status = pclose(pipe);
        check.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    EXPECT_EQ(check.status, 0) << check.output;
}

TEST(HeadlessRun, TraceToStandardOutput) {
    ProgramRun run = runGame("--headless --until 200 --trace - --data-dir " + freshDir("data"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.rfind("{\"t\":", 0), 0u) << run.output.substr(0, 200);
    EXPECT_NE(run.output.find("{\"t\":200,\"ev\":\"quit\"}"), std::string::npos) << run.output;
}

TEST(HeadlessRun, AnUnwritableDataDirectoryIsNoObstacle) {
    // A regular file where the directory should be: nothing can be written, the game plays on.
    const std::string dir = freshDir("blocked");
    std::ofstream(dir + "/file") << "x";
    ProgramRun run = runGame("--headless --until 1500 --data-dir " + dir + "/file/sub --trace -");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\"ev\":\"quit\""), std::string::npos);
}

}  // namespace
}  // namespace drift::testing
