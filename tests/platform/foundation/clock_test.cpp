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
    double a = foundation::sharedClock().now();
    double b = foundation::sharedClock().now();
    EXPECT_LE(a, b);
    EXPECT_NE(a, 50.25);
}
