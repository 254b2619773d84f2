/*
 * Checks os::MonotonicMilliseconds against real sleeping, and checks that an os::FakeClock
 * overrides the value only while it exists, including 32-bit wraparound.
 */
#include "platform/os/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(Clock, RealClockMovesForwardWithTime) {
    uint32_t before = os::MonotonicMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Unsigned subtraction gives the right elapsed time even if the counter wraps between the two
    // reads.
    uint32_t elapsed = os::MonotonicMilliseconds() - before;
    // The 19 ms lower bound allows 1 ms of rounding on a 20 ms sleep.
    EXPECT_GE(elapsed, 19u);
    EXPECT_LT(elapsed, 10000u);
}

TEST(Clock, FakeClockReplacesTheRealOneOnlyWhileItLives) {
    {
        os::FakeClock fake(0xFFFFFFF0u);
        EXPECT_EQ(os::MonotonicMilliseconds(), 0xFFFFFFF0u);
        fake.Advance(0x20);
        // 0xFFFFFFF0 + 0x20 is 0x100000010, which truncates to 0x10 in 32 bits.
        EXPECT_EQ(os::MonotonicMilliseconds(), 0x10u) << "32-bit tick counts wrap";
        fake.Set(5000);
        EXPECT_EQ(os::MonotonicMilliseconds(), 5000u);
    }
    uint32_t a = os::MonotonicMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_NE(os::MonotonicMilliseconds(), a) << "the real clock is back";
}
