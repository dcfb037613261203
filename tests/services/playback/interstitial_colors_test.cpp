/*
 * Pins the mapping from a category name to its colour and background image name, plus the fixed
 * text colour, using a table run through both lookup functions.
 */
#include <gtest/gtest.h>

#include "services/playback/interstitial_colors.h"

using namespace ovl;

TEST(InterstitialColors, CategoryToColourAndBackground)
{
    struct Case {
        const char* category;
        ui::Color color;
        const char* background;
    } cases[] = {
        {"sky & space", ui::Color::hex(0x2D7594), "OVL_background_blue"},
        {"Sky & SPACE", ui::Color::hex(0x2D7594), "OVL_background_blue"},
        {"sky and space", ui::Color::hex(0x2D7594), "OVL_background_blue"},
        {"Science & Nature", ui::Color::hex(0x1C924D), "OVL_background_green"},
        {"HISTORY", ui::Color::hex(0x6C797E), "OVL_background_silver"},
        {"culture", ui::Color::hex(0xDFAB24), "OVL_background_yellow"},
        {"Featured", ui::Color::hex(0xC52726), "OVL_background_red"},
        {"Tropical", ui::Color::hex(0x67203F), "OVL_background_plum"},
        {"playlist", ui::Color::hex(0x67203F), "OVL_background_plum"},
        {"", ui::Color::hex(0x2D7594), "OVL_background_blue"},
        {"Cooking", ui::Color::hex(0x2D7594), "OVL_background_blue"},
    };
    // Letter case is ignored, "&" and "and" count as the same for the sky category, and an unknown
    // name such as "Cooking" falls back to blue.
    for (const auto& c : cases) {
        EXPECT_EQ(ovlInterstitialColorWithCategoryName(c.category), c.color) << c.category;
        EXPECT_EQ(ovlInterstitialBackgroundImageName(c.category, 0), c.background) << c.category;
        EXPECT_EQ(ovlInterstitialBackgroundImageName(c.category, 1), c.background) << c.category;
        // Only the value 2 adds a suffix here: "HISTORY" gives OVL_background_silver for 0 and 1,
        // but OVL_background_silver_1080 for 2.
        EXPECT_EQ(ovlInterstitialBackgroundImageName(c.category, 2), std::string(c.background) + "_1080") << c.category;
    }
}

TEST(InterstitialColors, TheTextColourIsBuiltFromComponents)
{
    // The comparison is exact, so the components have to be divided by 255.0 in floating point.
    EXPECT_EQ(ovlInterstitialTextColor(), ui::Color::rgba(237 / 255.0, 239 / 255.0, 239 / 255.0, 1));
    EXPECT_EQ(ovlInterstitialPlumColor().alpha, 1.0);
}
