// A screen where nothing moves lets the window sleep until the next input or due time. The frames
// it slept through run when it wakes, so the virtual clock, and with it the trace, stand where a
// window that drew every frame (or a headless run) would have them.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_harness.h"
#include "tests/support/program_runner.h"

namespace drift::testing {
namespace {

std::string wholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(StillScreen, TheMenuIsStillOnceItsAdvertsAreInAndNothingMovesInAFadeOrALevel) {
    GameHarness h;
    ASSERT_TRUE(h.runUntilScene("menu"));
    h.frames(1);
    // The adverts load and show on timers of their own: until then the next due time is theirs.
    ASSERT_TRUE(h.game().nextDueMs().has_value());
    EXPECT_GT(*h.game().nextDueMs(), h.game().nowMs());
    while (h.game().nowMs() < 1000) h.frames(1);
    EXPECT_TRUE(h.game().still());
    EXPECT_FALSE(h.game().nextDueMs().has_value()) << *h.game().nextDueMs();
    h.tap(100, 174);  // play: the fade to the level
    h.frames(2);
    EXPECT_FALSE(h.game().still()) << "a fade moves";
    ASSERT_TRUE(h.runUntilScene("level1"));
    h.frames(30);
    EXPECT_FALSE(h.game().still()) << "a level in play moves";
}

TEST(StillScreen, TheNextDueTimeIsTheEarliestOfTimerAndScriptedTouch) {
    struct Case {
        int timerMs;      // from now; 0: none
        int64_t touchMs;  // from now; 0: none
        int64_t due;      // from now
    };
    const Case cases[] = {{300, 0, 300}, {0, 500, 500}, {300, 500, 300}, {700, 200, 200}};
    for (const Case& c : cases) {
        GameHarness h;
        while (h.game().nowMs() < 1000) h.frames(1);
        const int64_t now = h.game().nowMs();
        if (c.timerMs > 0) h.game().context().timers.start(now, c.timerMs, [] {});
        if (c.touchMs > 0) h.game().script({{now + c.touchMs, ScriptedTouch::Phase::Down, 240, 300}});
        ASSERT_TRUE(h.game().nextDueMs().has_value()) << c.timerMs << " " << c.touchMs;
        EXPECT_EQ(*h.game().nextDueMs(), now + c.due) << c.timerMs << " " << c.touchMs;
    }
}

TEST(StillScreen, AWindowThatSleepsOnTheMenuWritesTheTraceOfAHeadlessRun) {
    const std::string dir = freshDir("still");
    std::ofstream(dir + "/input.txt") << "2000 tap 100 174\n";  // play, after the menu has sat still
    std::string traces[2];
    for (int headless = 0; headless < 2; ++headless) {
        const std::string trace = dir + "/trace" + std::to_string(headless) + ".jsonl";
        std::vector<std::string> args = {"--data-dir", freshDir("data"), "--input", dir + "/input.txt",
                                         "--until",    "4000",           "--trace", trace};
        if (headless == 1) args.push_back("--headless");
        const ProgramResult run =
            runProgram(args, dir + "/output.txt", {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
        ASSERT_EQ(run.status, 0) << run.output;
        traces[headless] = wholeFile(trace);
    }
    ASSERT_NE(traces[0].find("\"scene\":\"level1\""), std::string::npos) << traces[0];
    EXPECT_EQ(traces[0], traces[1]);
}

}  // namespace
}  // namespace drift::testing
