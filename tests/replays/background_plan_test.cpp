// Planning in a process of its own while a window shows how far it has come: the plan handed over
// is the one the search makes in the calling process, and the planning can be stopped at once.
#include "autoplay/background_plan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace drift {
namespace {

// Both the background run and the direct run take their options from here. Their plans can be
// compared only while the two requests are the same.
AutoplayOptions smallSearch() {
    AutoplayOptions options;
    options.rootDir = DRIFTBLOCK_SOURCE_DIR;
    options.mode = PlayMode::Normal;
    options.frameBudget = 12000;  // a few seconds of play
    return options;
}

TEST(BackgroundPlan, HandsOverThePlanTheSearchMakes) {
    BackgroundPlan planning;
    const Status started = planning.start(smallSearch());
    ASSERT_TRUE(started) << started.error();
    // poll turns true once the planning is over, and take is called only after that. The
    // percentage is checked on the passes before, while the search is still at work.
    while (!planning.poll()) {
        EXPECT_GE(planning.percent(), 0);
        EXPECT_LE(planning.percent(), 100);
        ::usleep(10000);
    }
    const Result<AutoplayPlan> backgroundPlan = planning.take();
    const Result<AutoplayPlan> directPlan = planAutoplay(smallSearch());
    ASSERT_TRUE(backgroundPlan) << backgroundPlan.error();
    ASSERT_TRUE(directPlan) << directPlan.error();
    const AutoplayPlan& background = *backgroundPlan;
    const AutoplayPlan& direct = *directPlan;
    EXPECT_EQ(background.finished, direct.finished);
    EXPECT_EQ(background.endMs, direct.endMs);
    ASSERT_EQ(background.touches.size(), direct.touches.size());
    // Two empty plans would pass the comparison below without checking anything, so an empty one
    // fails here.
    ASSERT_FALSE(background.touches.empty());
    for (size_t i = 0; i < direct.touches.size(); ++i) {
        EXPECT_EQ(background.touches[i].ms, direct.touches[i].ms) << i;
        EXPECT_EQ(background.touches[i].phase, direct.touches[i].phase) << i;
        EXPECT_EQ(background.touches[i].x, direct.touches[i].x) << i;
        EXPECT_EQ(background.touches[i].y, direct.touches[i].y) << i;
    }
}

TEST(BackgroundPlan, HandsOverTheSettledTouchesAsTheSearchGoesOnAndThePlanBeginsWithThem) {
    BackgroundPlan planning;
    AutoplayOptions options = smallSearch();
    options.frameBudget = 45000;  // well past the oldest saved state the search keeps
    const Status started = planning.start(options);
    ASSERT_TRUE(started) << started.error();
    int64_t lastMs = 0;
    size_t lastCount = 0;
    int64_t firstMs = 0;  // the first word: the touches that led to the level
    while (!planning.poll()) {
        // Settled touches are final: between two polls their time and their number may stand still
        // or grow, but never go back.
        EXPECT_GE(planning.settledMs(), lastMs);
        EXPECT_GE(planning.settled().size(), lastCount);
        // Zero means nothing has been handed over yet, so firstMs keeps the first non-zero time
        // and later passes leave it alone. It is set only inside the loop, which proves that
        // touches came before the plan was done.
        if (firstMs == 0) firstMs = planning.settledMs();
        lastMs = planning.settledMs();
        lastCount = planning.settled().size();
        ::usleep(5000);
    }
    EXPECT_GT(firstMs, 0) << "the touches came only with the plan";
    EXPECT_GT(planning.settledMs(), firstMs) << "nothing was settled in the level";
    const std::vector<ScriptedTouch> settled = planning.settled();
    ASSERT_GE(settled.size(), 4u);  // the menu's button and touches on the side panels
    // settledMs is an exclusive bound: settled touches lie strictly before it, and the first touch
    // the plan adds lies at or after it, as the last check of this test shows.
    for (const ScriptedTouch& t : settled) EXPECT_LT(t.ms, planning.settledMs());
    const Result<AutoplayPlan> plan = planning.take();
    ASSERT_TRUE(plan) << plan.error();
    // Strictly more touches than were settled, which also makes the index settled.size() valid at
    // the end of the test.
    ASSERT_GT(plan->touches.size(), settled.size());
    for (size_t i = 0; i < settled.size(); ++i) {
        EXPECT_EQ(plan->touches[i].ms, settled[i].ms) << i;
        EXPECT_EQ(plan->touches[i].phase, settled[i].phase) << i;
        EXPECT_EQ(plan->touches[i].x, settled[i].x) << i;
        EXPECT_EQ(plan->touches[i].y, settled[i].y) << i;
    }
    EXPECT_GE(plan->touches[settled.size()].ms, planning.settledMs());
}

TEST(BackgroundPlan, StopsAtOnceWhenCancelled) {
    BackgroundPlan planning;
    AutoplayOptions options = smallSearch();
    options.frameBudget = 4'000'000;  // a whole plan: far longer than this test waits
    const Status started = planning.start(options);
    ASSERT_TRUE(started) << started.error();
    ::usleep(100000);
    // Shows that the search is still running, so the true from poll after cancel is due to the
    // cancelling. There is no wait between the two calls, so cancel must have ended the planning
    // by the time it returns.
    EXPECT_FALSE(planning.poll());
    planning.cancel();
    EXPECT_TRUE(planning.poll());
    // take may still be called after cancel. It then gives a failed result with a message in it,
    // not an empty plan.
    const Result<AutoplayPlan> plan = planning.take();
    EXPECT_FALSE(plan) << "no plan from a cancelled planning";
    EXPECT_FALSE(plan.error().empty());
}

TEST(BackgroundPlan, ReadsTheLevelsShareFromAProgressLine) {
    struct Case {
        const char* line;
        int percent;
    };
    // Only the number directly before the percent sign counts: the first line gives 42, not 120 or
    // 1000. Without a percent sign, or with no digits before it, the answer is -1, which can't be
    // mistaken for a real 0%.
    const Case cases[] = {
        {"autoplay: 120 s of play, 42%, 1000 frames simulated, 3 times back", 42},
        {"autoplay: 10 s of play, 0%, 39721 frames simulated, 0 times back", 0},
        {"autoplay: 300 s of play, 100%, 9 frames simulated, 0 times back", 100},
        {"autoplay: no way on at 12.0 s of play; going back to 10.0 s", -1},
        {"100% and more", 100},
        {"%", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(BackgroundPlan::percentIn(c.line), c.percent) << c.line;
}

}  // namespace
}  // namespace drift
