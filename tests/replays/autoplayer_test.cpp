// The autoplayer's search on a small budget: what it hands back, that a fresh game does with those
// touches what the search foresaw, that the plan does not depend on how many look-ahead children
// run at once, and how the program reports a search that runs out.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/autoplayer.h"
#include "tests/support/program_runner.h"
#include "tests/support/game_harness.h"

namespace drift::testing {
namespace {

constexpr uint64_t smallBudget = 12000;  // frames of work: a few seconds of play

// Uses EXPECT because ASSERT can't be used in a function that returns a value. A failed search is
// therefore recorded and an empty plan returned, so callers need a fatal check on the number of
// touches before they index into them.
AutoplayPlan shortSearch(PlayMode mode, int jobs) {
    AutoplayOptions options;
    options.rootDir = DRIFTBLOCK_SOURCE_DIR;
    options.mode = mode;
    options.jobs = jobs;
    options.frameBudget = smallBudget;
    const Result<AutoplayPlan> plan = planAutoplay(options);
    EXPECT_TRUE(plan) << plan.error();
    return plan ? *plan : AutoplayPlan{};
}

// True for just four points: (22, 80), (22, 240), (458, 80) and (458, 240). The comparison is
// exact, so a touch even slightly off these points fails.
bool isPanelPoint(const ScriptedTouch& t) {
    const bool side = t.x == 22 || t.x == 458;
    const bool height = t.y == 80 || t.y == 240;
    return side && height;
}

struct ModeCase {
    PlayMode mode;
    float buttonX;
    const char* level;
    const char* name;
};

// GoogleTest finds this overload through the namespace of ModeCase, so it has to stay beside the
// struct. A failing case is then printed by name instead of as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class ShortSearch : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ShortSearch, HandsBackTouchesThatKeepAFreshGameAliveAsLongAsItSays) {
    const ModeCase& c = GetParam();
    const AutoplayPlan plan = shortSearch(c.mode, 2);
    EXPECT_FALSE(plan.finished);
    // Together with finished being false, this shows that the search ended because its budget was
    // used up. The count may go past the budget, so it is a lower bound.
    EXPECT_GE(plan.framesSimulated, smallBudget);
    // Four entries are two whole touches: the menu's button and at least one on a panel. The even
    // count checked next keeps touches[i + 1] in range in the loop below.
    ASSERT_GE(plan.touches.size(), 4u);
    ASSERT_EQ(plan.touches.size() % 2, 0u);

    // The menu's button at start-up, then the side panels only, each touch a down and an up.
    EXPECT_EQ(plan.touches[0].ms, 0);
    EXPECT_EQ(plan.touches[0].x, c.buttonX);
    EXPECT_EQ(plan.touches[0].y, 174);
    for (size_t i = 0; i < plan.touches.size(); i += 2) {
        const ScriptedTouch& down = plan.touches[i];
        const ScriptedTouch& up = plan.touches[i + 1];
        EXPECT_EQ(down.phase, ScriptedTouch::Phase::Down) << i;
        EXPECT_EQ(up.phase, ScriptedTouch::Phase::Up) << i;
        EXPECT_EQ(down.ms, up.ms) << i;
        EXPECT_EQ(down.x, up.x) << i;
        EXPECT_EQ(down.y, up.y) << i;
        if (i > 0) {
            EXPECT_TRUE(isPanelPoint(down)) << down.x << " " << down.y;
            // Entry i - 1 is the lift of the touch before, so a finger never goes down before the
            // last one is up. Equal times are allowed.
            EXPECT_GE(down.ms, plan.touches[i - 1].ms);
        }
    }
    // The replay below stops at endMs, so the last touch has to come before it or the game might
    // never receive it.
    ASSERT_GT(plan.endMs, plan.touches.back().ms);

    GameHarness h;
    h.game().script(plan.touches);
    while (h.game().nowMs() < plan.endMs) h.frames(1);
    EXPECT_EQ(h.currentScene(), c.level);
    ASSERT_NE(h.object("greenBlock"), nullptr);
    EXPECT_TRUE(h.object("greenBlock")->visible);
    // The message after << is evaluated only when the check fails, so the index [0] is not reached
    // while the list is empty.
    EXPECT_TRUE(h.trace("death").empty()) << h.trace("death")[0].dump();
    // Each scripted down and up must leave one touch entry in the trace, which shows that none was
    // lost or doubled in the replay.
    EXPECT_EQ(h.trace("touch").size(), plan.touches.size());
}

INSTANTIATE_TEST_SUITE_P(BothModes, ShortSearch,
                         ::testing::Values(ModeCase{PlayMode::Normal, 100, "level1", "normal"},
                                           ModeCase{PlayMode::Blind, 380, "blindLevel", "blind"}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// Equal framesSimulated matters as much as equal touches: the budget is counted in frames, so work
// that varied with the number of jobs could end the search at another point.
TEST(Autoplayer, ThePlanDoesNotDependOnHowManyChildrenRunAtOnce) {
    const AutoplayPlan one = shortSearch(PlayMode::Normal, 1);
    const AutoplayPlan three = shortSearch(PlayMode::Normal, 3);
    EXPECT_EQ(one.endMs, three.endMs);
    EXPECT_EQ(one.framesSimulated, three.framesSimulated);
    ASSERT_EQ(one.touches.size(), three.touches.size());
    for (size_t i = 0; i < one.touches.size(); ++i) {
        EXPECT_EQ(one.touches[i].ms, three.touches[i].ms) << i;
        EXPECT_EQ(one.touches[i].x, three.touches[i].x) << i;
        EXPECT_EQ(one.touches[i].y, three.touches[i].y) << i;
    }
}

TEST(Autoplayer, TheSearchProgramFindsTheSamePlanAsASearchInAForkAndReportsProgressToTheCaller) {
    // Long enough for a line of progress (one every 10 s of play).
    constexpr uint64_t budget = 45000;
    AutoplayPlan plans[2];
    std::vector<std::string> lines[2];
    for (int separate = 0; separate < 2; ++separate) {
        AutoplayOptions options;
        options.rootDir = DRIFTBLOCK_SOURCE_DIR;
        options.mode = PlayMode::Blind;
        options.frameBudget = budget;
        options.separateProgram = separate == 1;
        // The loop variable is captured by value so that each callback keeps its own index, while
        // lines is captured by reference and outlives both searches.
        options.progress = [&lines, separate](const std::string& line) { lines[separate].push_back(line); };
        const Result<AutoplayPlan> plan = planAutoplay(options);
        ASSERT_TRUE(plan) << plan.error();
        plans[separate] = *plan;
    }
    EXPECT_EQ(plans[0].endMs, plans[1].endMs);
    EXPECT_EQ(plans[0].framesSimulated, plans[1].framesSimulated);
    EXPECT_EQ(plans[0].backtracks, plans[1].backtracks);
    ASSERT_EQ(plans[0].touches.size(), plans[1].touches.size());
    for (size_t i = 0; i < plans[0].touches.size(); ++i) {
        EXPECT_EQ(plans[0].touches[i].ms, plans[1].touches[i].ms) << i;
        EXPECT_EQ(plans[0].touches[i].x, plans[1].touches[i].x) << i;
        EXPECT_EQ(plans[0].touches[i].y, plans[1].touches[i].y) << i;
    }
    // The lines reach this process, the same ones either way.
    ASSERT_FALSE(lines[0].empty());
    // Compares whole vectors, so the text, the number and the order of the lines must all agree.
    EXPECT_EQ(lines[0], lines[1]);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    for (const std::string& line : lines[0]) EXPECT_EQ(line.rfind("autoplay: ", 0), 0u) << line;
}

TEST(Autoplayer, KnowsTheTwoModes) {
    EXPECT_EQ(parseAutoplayMode("normal"), PlayMode::Normal);
    EXPECT_EQ(parseAutoplayMode("blind"), PlayMode::Blind);
    for (const char* word : {"", "Normal", "blindly", "both"}) EXPECT_FALSE(parseAutoplayMode(word)) << word;
}

TEST(AutoplayCommandLine, BadUseExitsTwo) {
    const std::string dir = freshDir("cli");
    const std::string script = dir + "/touches.input";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program runs. The script is a real file, so the case that uses it doesn't
    // fail for want of one.
    std::ofstream(script) << "0 tap 100 174\n";
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--autoplay", "sideways"},
        {"--headless", "--autoplay", "normal", "--input", script},
        {"--headless", "--autoplay", "blind", "--autoplay-jobs", "0"},
        {"--headless", "--autoplay", "blind", "--autoplay-budget", "0"},
    };
    for (const std::vector<std::string>& args : cases) {
        const ProgramResult run = runProgram(args, dir + "/output.txt");
        EXPECT_EQ(run.status, 2) << args[2] << " " << args.back() << "\n" << run.output;
    }
}

TEST(AutoplayCommandLine, ASearchThatRunsOutPlaysItsBestPlanAndExitsOne) {
    const std::string dir = freshDir("budget");
    const std::string data = dir + "/data", trace = dir + "/trace.jsonl", record = dir + "/record.input";
    std::filesystem::create_directories(data);
    const ProgramResult run = runProgram({"--headless", "--autoplay", "normal", "--autoplay-budget", "3000", "--trace",
                                          trace, "--record", record, "--data-dir", data},
                                         dir + "/output.txt");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("no plan"), std::string::npos) << run.output;
    int deaths = 0, finishes = 0, panelTouches = 0;
    for (const nlohmann::json& e : readTrace(trace)) {
        if (e["ev"] == "death") ++deaths;
        if (e["ev"] == "finish") ++finishes;
        // The order of these conditions matters: target is converted to a string only after
        // is_string has passed, since the JSON library throws when asked to convert another type,
        // such as null.
        if (e["ev"] == "touch" && e["phase"] == "began" && e["target"].is_string() &&
            e["target"].get<std::string>().rfind("background", 0) == 0)
            ++panelTouches;
    }
    // One death and no finish show that the best plan was really played, up to the point where the
    // block is lost, although the search itself had failed.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(finishes, 0);
    EXPECT_GT(panelTouches, 0);
    // The recording holds what was played: the menu's button first.
    const std::vector<ScriptedTouch> recorded = readInputScript(record);
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded[0].x, 100);
    EXPECT_EQ(recorded[0].y, 174);
}

}  // namespace
}  // namespace drift::testing
