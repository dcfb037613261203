/*
 * Checks colour values without drawing: the hex, 0-255 and white constructors against each other,
 * then alpha replacement, equality and blending.
 */
#include "platform/ui/color.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorTest, HexAnd255HelpersGiveTheSameComponents)
{
    EXPECT_EQ(ui::Color::hex(0xFDB715), ui::Color::rgb255(0xFD, 0xB7, 0x15));
    // The middle byte is green, scaled from 0-255 to 0-1.
    EXPECT_DOUBLE_EQ(ui::Color::hex(0x3996BD).green, 0x96 / 255.0);
    EXPECT_DOUBLE_EQ(ui::Color::hex(0x181818, 0.9).alpha, 0.9);
    EXPECT_EQ(ui::Color::white(1.0, 0.65), ui::Color::rgba(1, 1, 1, 0.65));
}

TEST(ColorTest, AlphaIsReplacedAndEqualityComparesEveryComponent)
{
    const auto grey = ui::Color::hex(0x858585);
    EXPECT_EQ(grey.withAlpha(0.4), ui::Color::rgb255(0x85, 0x85, 0x85, 0.4));
    EXPECT_NE(grey.withAlpha(0.4), grey);
    EXPECT_NE(ui::Color::black(), ui::Color::clear());
    EXPECT_TRUE(ui::Color::clear().isClear());
}

TEST(ColorTest, InterpolatesEachComponent)
{
    // A quarter of the way from opaque black to transparent white: red rises from 0 to 0.25 while
    // alpha falls from 1 to 0.75.
    const auto mid = ui::Color::black().interpolated(ui::Color::white(1.0, 0.0), 0.25);
    EXPECT_DOUBLE_EQ(mid.red, 0.25);
    EXPECT_DOUBLE_EQ(mid.alpha, 0.75);
}

}  // namespace
