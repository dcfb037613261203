/*
 * Each test installs a ScopedVirtualTime before scheduling, then moves the clock with advance(),
 * so seconds of timer behaviour are checked at exact times. The blocks record their calls in
 * captured locals, which the test compares after each step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/foundation/timer.h"

using foundation::ScopedVirtualTime;
using foundation::Timer;

TEST(Timer, RepeatingTimerFiresOnItsGridUntilInvalidatedFromItsOwnBlock)
{
    ScopedVirtualTime time;
    double start = time.now();
    std::vector<double> firedAt;
    // Keeping only a weak_ptr shows who owns the timer: it stays alive until its own block
    // invalidates it.
    std::weak_ptr<Timer> watch = Timer::scheduled(1.0, true, [&](Timer& t) {
        firedAt.push_back(time.now() - start);
        if (firedAt.size() == 3) t.invalidate();
    });
    EXPECT_FALSE(watch.expired()) << "the run loop holds a valid timer";
    time.advance(0.5);
    EXPECT_TRUE(firedAt.empty());
    time.advance(10);
    // The clock passes 1.0 to 10.0, but the third call invalidates the timer.
    EXPECT_EQ(firedAt, (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_TRUE(watch.expired()) << "an invalidated timer is released";
}

TEST(Timer, OneShotFiresOnceAndInvalidatedTimerNeverFires)
{
    ScopedVirtualTime time;
    int oneShot = 0, cancelled = 0;
    auto once = Timer::scheduled(0.3, false, [&](Timer&) { ++oneShot; });
    auto never = Timer::scheduled(0.3, false, [&](Timer&) { ++cancelled; });
    never->invalidate();
    time.advance(5);
    EXPECT_EQ(oneShot, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_FALSE(once->isValid());
}

TEST(Timer, FireRunsNowAndKeepsTheRepeatingSchedule)
{
    ScopedVirtualTime time;
    int fired = 0;
    auto timer = Timer::scheduled(1.0, true, [&](Timer&) { ++fired; });
    time.advance(0.5);
    timer->fire();
    EXPECT_EQ(fired, 1);
    // The manual fire at 0.5 leaves the grid alone: the next firing comes at 1.0, not 1.5.
    time.advance(0.5);
    EXPECT_EQ(fired, 2);
    timer->invalidate();
    time.advance(3);
    EXPECT_EQ(fired, 2);
}
