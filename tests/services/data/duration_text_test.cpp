/*
 * Fixes the two ways a number of seconds is turned into text, one with unit letters and one with a
 * colon, including fractions, negatives and values no integer can hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "services/data/duration_text.h"

using ovl::ovlHMSStringWithTimeInterval;
using ovl::ovlMMSSStringWithTimeInterval;

TEST(DurationText, HoursMinutesSeconds)
{
    // Fractions are cut, not rounded: 59.9 gives "59s" and 0.5 gives nothing. Units below the
    // largest stay even at zero, as in "1h 0m 0s".
    const std::pair<double, const char*> cases[] = {
        {3725, "1h 2m 5s"}, {3600, "1h 0m 0s"}, {65, "1m 5s"}, {5, "5s"}, {0, ""},
        {-5, ""},           {59.9, "59s"},      {60, "1m 0s"}, {0.5, ""}, {125.5, "2m 5s"},
    };
    for (auto [interval, text] : cases) EXPECT_EQ(ovlHMSStringWithTimeInterval(interval), text) << interval;
}

TEST(DurationText, MinutesSeconds)
{
    // Minutes do not roll over into hours: 3725 is 62 * 60 + 5, hence "62:05".
    const std::pair<double, const char*> cases[] = {
        {3725, "62:05"}, {75, "01:15"}, {5, "00:05"}, {59.9, "00:59"},
        {600, "10:00"},  {0.5, "00:00"}, {10, "00:10"}, {-3, "00:00"},
    };
    for (auto [interval, text] : cases) EXPECT_EQ(ovlMMSSStringWithTimeInterval(interval), text) << interval;
}

TEST(DurationText, NonFiniteAndHugeInputsAreSafe)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {std::nan(""), inf, -inf}) {
        EXPECT_EQ(ovlHMSStringWithTimeInterval(v), "");
        EXPECT_EQ(ovlMMSSStringWithTimeInterval(v), "00:00");
    }
    // Only that some text comes back is checked, not which.
    EXPECT_FALSE(ovlHMSStringWithTimeInterval(1e300).empty());
    EXPECT_FALSE(ovlMMSSStringWithTimeInterval(1e300).empty());
}
