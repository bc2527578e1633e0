// The two committed replays: each input script, played headless through the program on a fresh
// documents directory, is one attempt that goes from start-up to the celebration of its mode.
//
// The scripts were recorded from the autoplayer, one per mode:
//   driftblock --headless --autoplay normal --record tests/replays/normal.input
//   driftblock --headless --autoplay blind --record tests/replays/blind.input
// A change to the game that moves anything in the level makes them miss; record them again then.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "tests/support/program_runner.h"
#include "tests/support/game_harness.h"
#include "tests/support/trace_format.h"

namespace drift::testing {
namespace {

// Plays each committed script through the program and judges the run by what it leaves behind: the
// exit status, the trace and the number files in its data directory. A ReplayCase names the scenes
// and files to expect for one mode, and points to the other mode's list of files, none of which
// may appear. The test reads the script as well, to check its first touch and to work out how long
// the run has to last.
const std::vector<std::string> normalFiles = {"currentAttempt.txt", "totalAttempt.txt",   "bestAttempt.txt",
                                              "firstAttempt.txt",   "100Completions.txt", "currentPercent.txt",
                                              "bestPercent.txt",    "totalPercent.txt",   "averagePercent.txt"};
const std::vector<std::string> blindFiles = {
    "currentBlindAttempt.txt", "totalBlindAttempt.txt",   "bestBlindAttempt.txt",
    "firstBlindAttempt.txt",   "100BlindCompletions.txt", "currentBlindPercent.txt",
    "bestBlindPercent.txt",    "totalBlindPercent.txt",   "averageBlindPercent.txt"};

struct ReplayCase {
    const char* mode;
    const char* script;
    float buttonX;  // the menu's button for the mode, at y 174
    const char* level;
    // The scene that a failed attempt would lead to; the trace must not enter it.
    const char* fail;
    const char* celebration;
    const char* completions;
    const char* bestAttempts;
    const char* currentPercent;
    const char* currentAttempt;
    // Crossed over on purpose: the normal case points to blindFiles and the blind case to
    // normalFiles.
    const std::vector<std::string>* otherModeFiles;
};

// Takes the addresses of the two lists above, which live as long as the program, so copies of a
// case stay valid.
const ReplayCase cases[] = {
    {"normal", "tests/replays/normal.input", 100, "level1", "fail", "100Percent", "100Completions.txt",
     "bestAttempt.txt", "currentPercent.txt", "currentAttempt.txt", &blindFiles},
    {"blind", "tests/replays/blind.input", 380, "blindLevel", "blindFail", "blind100Percent", "100BlindCompletions.txt",
     "bestBlindAttempt.txt", "currentBlindPercent.txt", "currentBlindAttempt.txt", &normalFiles},
};

void PrintTo(const ReplayCase& c, std::ostream* os) {
    *os << c.script;
}

class Replay : public ::testing::TestWithParam<ReplayCase> {};

// Needs an "ev" in every event, because reading a missing key of a const json object is undefined.
int count(const std::vector<nlohmann::json>& trace, const std::string& ev) {
    return static_cast<int>(
        std::count_if(trace.begin(), trace.end(), [&](const nlohmann::json& e) { return e["ev"] == ev; }));
}

TEST_P(Replay, PlaysFromStartUpToTheCelebrationOfItsMode) {
    const ReplayCase& c = GetParam();
    const std::string script = std::string(DRIFTBLOCK_SOURCE_DIR) + "/" + c.script;
    const std::vector<ScriptedTouch> touches = readInputScript(script);
    // Fatal, because touches[0] and touches.back() are read below.
    ASSERT_GE(touches.size(), 4u);
    // A complete run: it starts with the menu's button at start-up.
    EXPECT_EQ(touches[0].ms, 0);
    EXPECT_EQ(touches[0].x, c.buttonX);
    EXPECT_EQ(touches[0].y, 174);

    const std::string dir = freshDir(c.mode);
    const std::string data = dir + "/data", trace = dir + "/trace.jsonl";
    // The directory starts empty, so the counts checked at the end come from this run alone.
    std::filesystem::create_directories(data);
    // Gives the game 3 s after the last touch to come to the celebration: a last touch at 60000 ms
    // runs until 63000.
    const std::string until = std::to_string(touches.back().ms + 3000);
    const ProgramResult run = runProgram(
        {"--headless", "--input", script, "--trace", trace, "--data-dir", data, "--until", until}, dir + "/output.txt");
    ASSERT_EQ(run.status, 0) << run.output;

    const std::vector<nlohmann::json> events = readTrace(trace);
    ASSERT_FALSE(events.empty());
    for (const nlohmann::json& e : events) EXPECT_NE(e["ev"], "death") << e.dump();
    ASSERT_EQ(count(events, "finish"), 1);
    // -1 means not seen. A celebration that never came then fails the check against finishMs
    // below.
    int64_t finishMs = -1, celebrationMs = -1;
    int levelEntries = 0, failEntries = 0;
    bool celebrationShown = false;
    for (const nlohmann::json& e : events) {
        if (e["ev"] == "finish") finishMs = e["t"];
        if (e["ev"] == "goto" && e["scene"] == c.level) ++levelEntries;
        if (e["ev"] == "goto" && e["scene"] == c.fail) ++failEntries;
        if (e["ev"] == "goto" && e["scene"] == c.celebration) celebrationMs = e["t"];
        // A goto only starts the change of scene; showAfter tells that the celebration was fully
        // shown.
        if (e["ev"] == "scene" && e["scene"] == c.celebration && e["step"] == "showAfter") celebrationShown = true;
    }
    EXPECT_EQ(levelEntries, 1) << "one attempt";
    EXPECT_EQ(failEntries, 0);
    EXPECT_GE(celebrationMs, finishMs) << "the celebration follows the finish";
    // A finish at 60000 ms allows the celebration to be called for from 60000 to 60100.
    EXPECT_LE(celebrationMs, finishMs + 100);
    EXPECT_TRUE(celebrationShown);

    EXPECT_EQ(fileNumber(data + "/" + c.completions), 1);
    EXPECT_EQ(fileNumber(data + "/" + c.bestAttempts), 1);
    EXPECT_EQ(fileNumber(data + "/" + c.currentPercent), 100);
    // The finished attempt was counted, as the best of 1 shows, and the running count is back at 0
    // for the next one.
    EXPECT_EQ(fileNumber(data + "/" + c.currentAttempt), 0);
    // A mode may not write any file of the other one, not even with a zero in it.
    for (const std::string& other : *c.otherModeFiles)
        EXPECT_FALSE(std::filesystem::exists(data + "/" + other)) << other;

    const std::vector<std::string> problems = traceFileProblems(trace);
    EXPECT_TRUE(problems.empty()) << describeProblems(problems);
}

INSTANTIATE_TEST_SUITE_P(BothModes, Replay, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.mode); });

}  // namespace
}  // namespace drift::testing
