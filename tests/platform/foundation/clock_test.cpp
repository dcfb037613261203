/*
 * Swaps the process-wide clock for a virtual one, moves that by hand, then restores the real clock
 * by passing null.
 */
#include <gtest/gtest.h>

#include "platform/foundation/clock.h"

TEST(Clock, SharedClockCanBeReplacedAndRestored)
{
    auto virtualClock = std::make_shared<foundation::VirtualClock>(50.0);
    foundation::setSharedClock(virtualClock);
    EXPECT_DOUBLE_EQ(foundation::sharedClock().now(), 50.0);
    virtualClock->advance(0.25);
    EXPECT_DOUBLE_EQ(foundation::sharedClock().now(), 50.25);
    foundation::setSharedClock(nullptr);
    EXPECT_NE(dynamic_cast<foundation::MonotonicClock*>(&foundation::sharedClock()), nullptr)
        << "restoring puts the real clock back";
    double a = foundation::sharedClock().now();
    virtualClock->advance(1e9);
    double b = foundation::sharedClock().now();
    EXPECT_LE(a, b);
    // The virtual clock jumped by 1e9 seconds between the readings, so a bound of 1e6 would expose
    // a lingering link.
    EXPECT_LT(b - a, 1e6) << "the replaced virtual clock no longer moves the shared one";
}
