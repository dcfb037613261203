/*
 * Checks how colour text is read: which prefixes, letter cases and lengths are accepted, and what
 * yields no colour.
 */
#include <gtest/gtest.h>

#include "services/data/hex_color.h"

using ovl::gvnColorWithHexString;

TEST(HexColor, PrefixesGiveTheSameColour)
{
    const ui::Color gold = ui::Color::rgb255(0xFD, 0xB7, 0x15);
    for (const char* text : {"#FDB715", "0XFDB715", "0xFDB715", "FDB715", "fdb715", "  FDB715", "#0xFDB715"}) {
        auto c = gvnColorWithHexString(text);
        ASSERT_TRUE(c) << text;
        EXPECT_EQ(*c, gold) << text;
    }
}

TEST(HexColor, ShortAndLongValues)
{
    EXPECT_EQ(*gvnColorWithHexString("F"), ui::Color::rgb255(0, 0, 15));
    // Short text is read as a number, not as doubled digits: FFF is 0x000FFF, so red is 0. Of
    // eight digits the last six count.
    EXPECT_EQ(*gvnColorWithHexString("#FFF"), ui::Color::rgb255(0, 0x0F, 0xFF));
    EXPECT_EQ(*gvnColorWithHexString("#AB181818"), ui::Color::rgb255(0x18, 0x18, 0x18));
    EXPECT_EQ(gvnColorWithHexString("#181818")->alpha, 1.0);
}

TEST(HexColor, TextWithoutDigitsGivesNothing)
{
    for (const char* text : {"", "#", "zz", "#G00000", "0x", " "}) EXPECT_FALSE(gvnColorWithHexString(text)) << text;
}
