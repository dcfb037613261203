/*
 * Fixes the limits of turning text into numbers and doubles into integers: whatever does not fit,
 * or is not wholly a number, gives an empty result instead of a clamped or partial one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/foundation/number_from_text.h"

using foundation::finiteDoubleFromText;
using foundation::integerFromText;
using foundation::wholePartAs;

TEST(NumberFromText, OnlyAWholeNumberThatFitsReads)
{
    EXPECT_EQ(integerFromText<int>("42"), 42);
    EXPECT_EQ(integerFromText<int>("-7"), -7);
    EXPECT_EQ(integerFromText<std::int64_t>("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    // Stricter than strtol, which would skip the leading space, take the plus sign and stop at the
    // x. 2147483648 is one above the largest 32-bit int.
    for (const char* refused : {"", "+1", " 1", "1 ", "1x", "2147483648", "0x10"})
        EXPECT_FALSE(integerFromText<int>(refused)) << refused;
    EXPECT_FALSE(integerFromText<std::uint64_t>("-1"));
    EXPECT_FALSE(integerFromText<std::uint64_t>(std::string(40, '9')));

    EXPECT_EQ(finiteDoubleFromText("1.5"), 1.5);
    EXPECT_EQ(finiteDoubleFromText("-2e3"), -2000.0);
    // The 400 nines and 1e400 are well-formed numbers but exceed the largest double, about
    // 1.8e308.
    for (const std::string& refused : {std::string("."), std::string("1.2."), std::string(400, '9'), std::string("inf"),
                                      std::string("nan"), std::string("1e400"), std::string("")})
        EXPECT_FALSE(finiteDoubleFromText(refused)) << refused;
}

TEST(NumberFromText, AWholePartOutsideTheTypeIsNothing)
{
    EXPECT_EQ(wholePartAs<std::int64_t>(1752575400.9), 1752575400);
    // The whole part is rounded down, not towards zero; a plain cast would give 0.
    EXPECT_EQ(wholePartAs<std::int64_t>(-0.5), -1);
    // The lower bound, minus 2 to the 63rd, is exact as a double and belongs to the range. Plus 2
    // to the 63rd is one past the maximum and is refused below, so the upper bound must be
    // exclusive.
    EXPECT_EQ(wholePartAs<std::int64_t>(-9223372036854775808.0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(wholePartAs<int>(2147483647.0), 2147483647);
    for (double refused : {1e300, -1e300, 9223372036854775808.0, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(wholePartAs<std::int64_t>(refused)) << refused;
    EXPECT_FALSE(wholePartAs<int>(2147483648.0));
    EXPECT_FALSE(wholePartAs<std::uint32_t>(-1.0));
}
