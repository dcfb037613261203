/*
 * Checks the two ways of building interstitial attributes, from positional texts and from a JSON
 * dictionary, by reading the resulting fields back.
 */
#include <gtest/gtest.h>

#include "services/playback/interstitial_api_attributes.h"
#include "platform/foundation/json.h"

using namespace ovl;

TEST(InterstitialAttributes, TheFactoryTakesTheTextsInItsOwnOrder)
{
    // The two left texts come before the two right ones, followed by image name and category. All
    // are strings, so a swapped pair would still compile and shows up only in the checks below.
    auto attributes = OVLInterstitialAPIAttributes::attributesWithLeftTextInitial(
        "NOW", "FROM", "THE LAST REEF KEEPERS", "TIDES OF THE CORAL SEA", "", "Tropical",
        std::string("http://127.0.0.1/images/shows/reef_568x320.jpg"));
    EXPECT_EQ(attributes->leftTextInitial, "NOW");
    EXPECT_EQ(attributes->leftTextFinal, "FROM");
    EXPECT_EQ(attributes->rightTextInitial, "THE LAST REEF KEEPERS");
    EXPECT_EQ(attributes->rightTextFinal, "TIDES OF THE CORAL SEA");
    EXPECT_EQ(attributes->contentCategoryName, "Tropical");
    EXPECT_EQ(attributes->layerSize, ui::Size{});
    EXPECT_EQ(attributes->scale, 0);
}

TEST(InterstitialAttributes, JsonMembersOfAnotherTypeAreIgnored)
{
    auto parsed = foundation::parseJson(
        R"({"left_text_initial": 4, "right_text_initial": "ORBITS", "video_image_name": "OVL_sample", "video_image_url": "http://x"})");
    auto attributes = OVLInterstitialAPIAttributes::initWithJSONDictionary(parsed.value->getDictionary());
    EXPECT_EQ(attributes->leftTextInitial, "");
    EXPECT_EQ(attributes->rightTextInitial, "ORBITS");
    EXPECT_EQ(attributes->videoImageName, "OVL_sample");
    // A null dictionary still gives an object, with its image name unset.
    EXPECT_FALSE(OVLInterstitialAPIAttributes::initWithJSONDictionary(nullptr)->videoImageName);
    // The JSON does hold a video_image_url string, yet the URL must stay unset.
    EXPECT_FALSE(attributes->videoImageURL);
}
