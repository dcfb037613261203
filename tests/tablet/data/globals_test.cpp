/*
 * Pins shared constants of the tablet code: palette colours, font files with their sizes, the
 * endings of addresses and a few message texts. The tests read the constants directly, so they
 * need no set-up and no order.
 */
#include <gtest/gtest.h>

#include "tablet/data/globals.h"

namespace {

TEST(TabletGlobals, PaletteFromEightBitValues)
{
    struct Case {
        lm::Color color;
        int r, g, b;
    } cases[] = {{OVL::yellow, 253, 183, 21}, {OVL::blue, 57, 150, 189}, {OVL::green, 21, 166, 102},
                 {OVL::lightGrey, 204, 204, 204}, {OVL::grey, 153, 153, 153}, {OVL::mediumGrey, 102, 102, 102},
                 {OVL::darkGrey, 53, 53, 53}, {OVL::white, 255, 255, 255}};
    // Channels are floats from 0 to 1. Scaling 183 / 255 back by 255 may miss 183 by a rounding
    // step, which EXPECT_FLOAT_EQ allows for, and an alpha of 1 means opaque.
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.color.r * 255.0f, float(c.r));
        EXPECT_FLOAT_EQ(c.color.g * 255.0f, float(c.g));
        EXPECT_FLOAT_EQ(c.color.b * 255.0f, float(c.b));
        EXPECT_FLOAT_EQ(c.color.a, 1.0f);
    }
}

TEST(TabletGlobals, FontsNameOneFileAtSeveralSizes)
{
    EXPECT_EQ(OVL::book14.file, "fonts/Gotham/Gotham-Book.ttf");
    EXPECT_EQ(OVL::book14.file, OVL::book15.file);
    EXPECT_EQ(OVL::book14.size, 14);
    EXPECT_EQ(OVL::book15.size, 15);
    EXPECT_EQ(OVL::medium15.file, "fonts/Gotham/Gotham-Medium.ttf");
}

TEST(TabletGlobals, AddressesEndInTheirFixedPaths)
{
    // The sizes are compared first: for a text shorter than the ending the subtraction would wrap
    // round and compare would throw.
    auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_TRUE(endsWith(OVL::feedDictionaryURL, "/feeds/ox/product/3267/3.0/dictionary.json"));
    EXPECT_TRUE(endsWith(OVL::privacyPolicyURL, "/ov/web/privacy-policy"));
    EXPECT_TRUE(endsWith(OVL::termsOfUseURL, "/ov/web/terms-of-use"));
    EXPECT_TRUE(endsWith(OVL::siteURL, "/"));
    EXPECT_EQ(OVL::scheduleFeed, "Orvandelyte Schedule");
    EXPECT_EQ(OVL::clearHistoryMessage, "SETTINGS_CLEAR_HISTORY_MESSAGE");
    EXPECT_NE(OVL::showSceneMessage, "ovl_controller_show_scene_message");
}

}  // namespace
