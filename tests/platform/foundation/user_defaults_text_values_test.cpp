/*
 * Text is converted to numbers and booleans by reading as much of its start as makes sense and
 * ignoring the rest. Nothing fails: text without a usable start gives 0 or false, and values out
 * of range go to the nearest limit or to infinity. Each test runs a table and prints the offending
 * text in quotes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/foundation/user_defaults_text_values.h"

using namespace foundation;

TEST(TextValues, IntegerValueReadsTheLeadingNumber)
{
    struct Case {
        const char* text;
        std::int64_t expected;
    };
    // "- 5" gives 0 because a sign must touch its digits, and "0x1F" stops at the x. One past
    // either 64-bit limit saturates instead of wrapping.
    for (auto [text, expected] : {
             Case{"42", 42}, Case{"  -17", -17}, Case{"+8", 8}, Case{"12abc", 12}, Case{"12.9", 12}, Case{"abc", 0},
             Case{"", 0}, Case{"- 5", 0}, Case{"\t\n7", 7}, Case{"0x1F", 0},
             Case{"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
             Case{"9223372036854775808", std::numeric_limits<std::int64_t>::max()},
             Case{"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
             Case{"-99999999999999999999", std::numeric_limits<std::int64_t>::min()},
         }) {
        EXPECT_EQ(integerValue(text), expected) << '"' << text << '"';
    }
}

TEST(TextValues, DoubleAndFloatValueReadTheLeadingDecimalNumber)
{
    struct Case {
        const char* text;
        double expected;
    };
    // An exponent without digits is ignored, so "1e" is 1. The words "inf" and "nan" do not count
    // as numbers.
    for (auto [text, expected] : {
             Case{"4.5", 4.5}, Case{" -0.25", -0.25}, Case{"1.5e3x", 1500.0}, Case{"1e", 1.0}, Case{".5", 0.5},
             Case{"7.", 7.0}, Case{"2E-2", 0.02}, Case{"abc", 0.0}, Case{".", 0.0}, Case{"inf", 0.0},
             Case{"nan", 0.0}, Case{"1e-400", 0.0}, Case{"1,5", 1.0},
         }) {
        EXPECT_DOUBLE_EQ(doubleValue(text), expected) << '"' << text << '"';
    }
    EXPECT_EQ(doubleValue("1e400"), HUGE_VAL);
    EXPECT_EQ(doubleValue("-1e400"), -HUGE_VAL);
    EXPECT_EQ(floatValue("0.1"), 0.1f);
    // 1e39 fits a double but exceeds the largest float, about 3.4e38.
    EXPECT_EQ(floatValue("1e39"), HUGE_VALF);
}

TEST(TextValues, BoolValueLooksAtTheFirstSignificantCharacter)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // Spaces, a sign and leading zeros are skipped: "007" reaches the 7 and is true, while "0.5"
    // stops at the point and is false.
    for (auto [text, expected] : {
             Case{"YES", true}, Case{"yes", true}, Case{"true", true}, Case{"T", true}, Case{"1", true},
             Case{"007", true}, Case{"  9lives", true}, Case{"-5", true}, Case{"NO", false}, Case{"false", false},
             Case{"0", false}, Case{"000", false}, Case{"", false}, Case{"on", false}, Case{"0.5", false},
         }) {
        EXPECT_EQ(boolValue(text), expected) << '"' << text << '"';
    }
}
