/*
 * Pins down colours, fonts and text attributes of the theme. Base values are compared with
 * literals, while derived ones are mostly compared with the role they come from, so a link between
 * two roles is tested apart from its value.
 */
#include <gtest/gtest.h>

#include "phone/shell/theme_attributes.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"

using namespace ovl;

TEST(ThemeColors, RolesAndDerivedRoles)
{
    EXPECT_EQ(ovlAppMenuItemDisabledTextColor(), ui::Color::rgb255(0x85, 0x85, 0x85, 0.4));
    EXPECT_EQ(ovlAppMenuItemSelectedTextColor(), ovlMenuItemSelectedTextColor());
    EXPECT_EQ(ovlVideoCastDeviceSelectionBackgroundColor(), ovlBaseBlackColor());
    EXPECT_EQ(ovlOverlayDefaultColor(), ui::Color::rgb255(0x18, 0x18, 0x18, 0.9));
    EXPECT_EQ(ovlVideoLoadingIndicatorBackgroundColor(), ui::Color::white(1.0, 0.65));
    EXPECT_EQ(ovlSlidingViewTopViewOverlayColor(), ui::Color::black().withAlpha(0.4));
    // 0.10196 is 26 / 255 rounded, hence the tolerance instead of an exact comparison.
    EXPECT_NEAR(ovlBaseBlackColor().red, 0.10196, 1e-5);
}

TEST(ThemeColors, AccentByCategoryName)
{
    // Case does not matter, so "Sky & SPACE" is blue, but the rest must match: "and" does not
    // stand for "&". Unknown and empty names give no colour.
    const std::pair<const char*, std::optional<ui::Color>> cases[] = {
        {"sky & space", ovlAccentBlueColor()},    {"Sky & SPACE", ovlAccentBlueColor()},
        {"sky and space", std::nullopt},           {"", std::nullopt},
        {"Science & Nature", ovlAccentGreenColor()}, {"history", ovlAccentSilverColor()},
        {"CULTURE", ovlAccentGoldColor()},         {"featured", ovlAccentRedColor()},
        {"Tropical", ovlAccentPlumColor()},        {"playlist", ovlAccentPlumColor()},
        {"sports", std::nullopt},
    };
    for (const auto& [name, colour] : cases) EXPECT_EQ(accentColorWithCategoryName(name), colour) << name;
}

TEST(ThemeFonts, FacesFromThePackage)
{
    auto title = ovlDefaultViewTitleFont();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->faceName(), "Gotham-Light");
    EXPECT_EQ(title->pointSize(), 26);
    EXPECT_EQ(ovlVideoLoadingIndicatorFont(), ovlHUDLabelFont());
    EXPECT_EQ(ovlHUDLabelFont()->faceName(), "Gotham-Medium");
    EXPECT_EQ(ovlHUDLabelFont()->pointSize(), 14);
    EXPECT_EQ(ovlAboutTextFont()->faceName(), "Gotham-Book");
}

TEST(ThemeAttributes, ShowInfoBodyDerivesFromDefaultBody)
{
    auto body = ovlDefaultBodyTextAttributes();
    ASSERT_TRUE(body.paragraphStyle);
    EXPECT_EQ(body.paragraphStyle->lineSpacing, 3);
    EXPECT_EQ(body.font, ovlAboutTextFont());
    auto showInfo = ovlShowInfoBodyTextAttributes();
    // The spacing of 3 carries over from the default body, while the font and the truncation are
    // its own.
    EXPECT_EQ(showInfo.paragraphStyle->lineSpacing, 3);
    EXPECT_EQ(showInfo.paragraphStyle->lineBreakMode, ui::LineBreakMode::TruncatingTail);
    EXPECT_EQ(showInfo.font, ovlLargeVideoDescriptionFont());
    EXPECT_EQ(ovlNavigationBarTitleAttributes().kerning, -1.0);
    // Not all attributes have a paragraph style, so test it before following the pointer.
    EXPECT_FALSE(ovlTodayShowDescriptionAttributes().paragraphStyle);
}
