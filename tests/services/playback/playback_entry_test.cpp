/*
 * Checks the strings that playback derives from its inputs: content URLs with the product query
 * added, entry descriptions and the type names of player items. The URL cases form a parameter
 * table, so one test body runs once per row with an address, an interface idiom and the exact URL
 * expected. The plain tests after the table cover a missing URL string, identifiers too large for
 * 32-bit integers and an unknown content type.
 */
#include <gtest/gtest.h>

#include "services/playback/playback_entry.h"
#include "services/playback/player_item.h"

namespace ovl {
namespace {

// The members are bare pointers, so text built at run time has to outlive the table. The strings
// at namespace scope below do, which is why the rows can use their c_str().
struct ContentURLCase {
    const char* given;
    ui::UserInterfaceIdiom idiom;
    const char* expected;
};

class ContentURLTest : public ::testing::TestWithParam<ContentURLCase> {};

TEST_P(ContentURLTest, GivesTheProductQuery)
{
    const auto url = OVLVideoPlaybackEntry::generateAnalyticsURL(std::string(GetParam().given), GetParam().idiom);
    // An assertion rather than an expectation, because the next line dereferences the result.
    ASSERT_TRUE(url);
    EXPECT_EQ(url->absoluteString(), GetParam().expected);
}

const std::string tablet = kOVLTabletContentApplicationIdentifier;
const std::string phone = kOVLPhoneContentApplicationIdentifier;
// The identifier stands in the path and again in the app value. With the phone idiom both places
// are expected to change to the phone identifier; with the pad idiom both stay.
const std::string twice = "http://127.0.0.1:8642/videos/" + tablet + "/7/master.m3u8?app=" + tablet;
const std::string swapped = "http://127.0.0.1:8642/videos/" + phone + "/7/master.m3u8?app=" + phone +
                            "&VORODIDAVplatform=App&VORODIDAVproduct=Orvandelyte%20iPhone";
const std::string kept = "http://127.0.0.1:8642/videos/" + tablet + "/7/master.m3u8?app=" + tablet +
                         "&VORODIDAVplatform=App&VORODIDAVproduct=Orvandelyte%20iPad";

INSTANTIATE_TEST_SUITE_P(
    Table, ContentURLTest,
    ::testing::Values(
        ContentURLCase{"http://127.0.0.1:8642/videos/41/master.m3u8", ui::UserInterfaceIdiom::Phone,
                       "http://127.0.0.1:8642/videos/41/master.m3u8?VORODIDAVplatform=App&VORODIDAVproduct=Orvandelyte%20iPhone"},
        ContentURLCase{"http://127.0.0.1:8642/videos/41/master.m3u8", ui::UserInterfaceIdiom::Unspecified,
                       "http://127.0.0.1:8642/videos/41/master.m3u8?VORODIDAVplatform=App&VORODIDAVproduct=Orvandelyte%20iPhone"},
        // A URL that has a query already gets the product query after "&".
        ContentURLCase{"http://cdn.example/v/41.m3u8?token=abc", ui::UserInterfaceIdiom::Phone,
                       "http://cdn.example/v/41.m3u8?token=abc&VORODIDAVplatform=App&VORODIDAVproduct=Orvandelyte%20iPhone"},
        // Escapes already present stay as they are; a raw blank is escaped.
        ContentURLCase{"http://cdn.example/v/sky%20show/a b.m3u8", ui::UserInterfaceIdiom::Phone,
                       "http://cdn.example/v/sky%20show/a%20b.m3u8?VORODIDAVplatform=App&VORODIDAVproduct=Orvandelyte%20iPhone"},
        ContentURLCase{twice.c_str(), ui::UserInterfaceIdiom::Phone, swapped.c_str()},
        ContentURLCase{twice.c_str(), ui::UserInterfaceIdiom::Pad, kept.c_str()}));

TEST(PlaybackEntryTest, NoStringGivesNoURLAndTheEntryKeepsWhatItWasGiven)
{
    EXPECT_FALSE(OVLVideoPlaybackEntry::generateAnalyticsURL(std::nullopt, ui::UserInterfaceIdiom::Phone));
    // 3,000,000,001 is above 2,147,483,647, so an identifier narrowed to a signed 32-bit integer
    // would fail the checks below.
    auto entry = OVLVideoPlaybackEntry::playbackEntry(3'000'000'001, "http://h/v.m3u8", "Tides of the Atoll", "Tropical",
                                                      foundation::Url::parse("https://w.example/videos/tides/9"));
    EXPECT_EQ(entry->videoIdentifier, 3'000'000'001);
    EXPECT_EQ(entry->originalContentURLString, "http://h/v.m3u8");
    EXPECT_NE(entry->description().find(" - [3000000001] Tides of the Atoll"), std::string::npos);
}

TEST(PlayerItemTest, ContentTypeStrings)
{
    auto video = OVLPlayerItem::playerItem(media::Asset::withURL("sim://a"), 5'000'000'000, OVLPlayerItemContentTypeVideo);
    auto interstitial =
        OVLPlayerItem::playerItem(media::Asset::withURL("sim://b"), 7, OVLPlayerItemContentTypeInterstitial);
    // Type 9 stands for a value with no name of its own; its string is empty rather than an error.
    auto other = OVLPlayerItem::playerItem(media::Asset::withURL("sim://c"), 7, 9);
    EXPECT_EQ(video->ovl_contentTypeString(), "Video");
    EXPECT_EQ(video->ovl_contentID(), 5'000'000'000);
    EXPECT_EQ(interstitial->ovl_contentTypeString(), "Rendered-Interstitial");
    // The flag is set after the first query, so this also shows that the name is worked out on
    // each call and not fixed when the item is made.
    interstitial->isDefaultInterstitial = true;
    EXPECT_EQ(interstitial->ovl_contentTypeString(), "Default-Interstitial");
    EXPECT_EQ(other->ovl_contentTypeString(), "");
    EXPECT_NE(interstitial->description().find(" - Default-Interstitial [7]"), std::string::npos);
}

}  // namespace
}  // namespace ovl
