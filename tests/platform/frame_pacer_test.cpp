#include "runtime/frame_pacer.h"

#include <gtest/gtest.h>

namespace drift {
namespace {

TEST(FramePacer, OnTimeFramesAreDueOnePeriodApart) {
    FramePacer pacer(3000, 30);
    uint64_t now = 5000;
    for (uint64_t frame = 1; frame <= 10; ++frame) {
        const uint64_t due = pacer.nextDue(now);
        EXPECT_EQ(due, 5000 + frame * 100);
        now = due;
    }
}

TEST(FramePacer, PeriodsThatDoNotDivideEvenlyDoNotDrift) {
    // 1000 ticks a second is 33.33 ticks a frame: each due time is rounded down, but the rounding
    // never accumulates, so every 30th frame lands exactly on a whole second.
    FramePacer pacer(1000, 30);
    uint64_t now = 0;
    for (uint64_t frame = 1; frame <= 300; ++frame) {
        const uint64_t due = pacer.nextDue(now);
        EXPECT_EQ(due, frame * 1000 / 30) << "frame " << frame;
        now = due;
    }
    EXPECT_EQ(now, 10000u);
}

TEST(FramePacer, SmallLatenessKeepsTheSchedule) {
    // A frame that wakes a little late (or takes a while) does not push later frames back.
    FramePacer pacer(3000, 30);
    uint64_t due = pacer.nextDue(0);
    for (int frame = 2; frame <= 20; ++frame) {
        const uint64_t next = pacer.nextDue(due + 40);
        EXPECT_EQ(next, due + 100);
        due = next;
    }
}

TEST(FramePacer, AFewFramesLateCatchUpWithoutWaiting) {
    FramePacer pacer(3000, 30, 3);
    EXPECT_EQ(pacer.nextDue(0), 100u);
    // Two and a half frames late: run now, and the next ones at once until back on schedule.
    EXPECT_EQ(pacer.nextDue(450), 450u);
    EXPECT_EQ(pacer.nextDue(460), 460u);
    EXPECT_EQ(pacer.nextDue(470), 470u);
    EXPECT_EQ(pacer.nextDue(480), 500u);
    EXPECT_EQ(pacer.nextDue(500), 600u);
}

TEST(FramePacer, AStallRestartsTheScheduleInsteadOfRushing) {
    FramePacer pacer(3000, 30, 3);
    EXPECT_EQ(pacer.nextDue(0), 100u);
    EXPECT_EQ(pacer.nextDue(100), 200u);
    // Ten frames' worth of stall: no burst of catch-up frames afterwards.
    EXPECT_EQ(pacer.nextDue(1200), 1200u);
    EXPECT_EQ(pacer.nextDue(1200), 1300u);
    EXPECT_EQ(pacer.nextDue(1300), 1400u);
}

TEST(FramePacer, NanosecondCounterOverManyHoursStaysExact) {
    const uint64_t ticksPerSecond = 1000000000;
    FramePacer pacer(ticksPerSecond, 30);
    const uint64_t start = 123456789012345ULL;
    uint64_t now = start;
    const uint64_t frames = 30ULL * 60 * 60 * 10;  // ten hours
    for (uint64_t frame = 1; frame <= frames; ++frame) now = pacer.nextDue(now);
    EXPECT_EQ(now, start + 10ULL * 60 * 60 * ticksPerSecond);
}

}  // namespace
}  // namespace drift
