/*
 * Checks that a frame is due only once more than 100 ms have passed, and that the clock behind it
 * follows wall time.
 */
#include "render/display/FrameThrottle.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(FrameDue, OnlyMoreThanATenthOfASecondAfterTheLastFrame) {
    struct Case {
        std::int64_t now;
        std::int64_t last;
        bool due;
    };
    // The bound is strict: 100 is not due, 101 is. A clock behind the last frame, 900 after 1000,
    // gives -100 and is not due.
    const Case cases[] = {
        {0, 0, false},       {50, 0, false},     {100, 0, false},    {101, 0, true},
        {1100, 1000, false}, {1101, 1000, true}, {900, 1000, false}, {1'000'101, 1'000'000, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FrameDue(c.now, c.last), c.due) << c.now << " after " << c.last;
    }
}

TEST(ProcessClock, CountsWallTimeWhileTheProcessSleeps) {
    // A CPU-time clock would hardly move while this thread sleeps.
    const std::int64_t before = ProcessClockMs();
    EXPECT_GE(before, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    // No upper limit, since a sleep may last longer than asked.
    EXPECT_GE(ProcessClockMs() - before, 60);
}

} // namespace
