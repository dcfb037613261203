// What the tablet player tells a cast receiver, what it reports to
// analytics and what its share mail says, for videos with and without a
// show and a series.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/sdk/analytics.h"
#include "platform/sdk/cast_media.h"
#include "services/app/analytics_utility.h"
#include "tablet/player/cast_media.h"
#include "tablet/player/video_analytics.h"
#include "tablet/player/video_share_texts.h"
#include "tests/tablet/player/catalogue_fixture.h"

namespace {

// The four videos cover each pairing of show and series: both, show only, series only and neither.
// Tests pick the one whose missing part they are about.
class PlayerExtrasRulesTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the catalogue has to stay above
    // the pointers it hands out, and the series and shows above the videos built from them.
    CatalogueFixture catalogue;
    Series* lanterns = catalogue.series(3, "Lantern Coast");
    Show* episode = catalogue.show(31, "The Keeper's Winter", lanterns, 2, 5);
    Show* standalone = catalogue.show(40, "Salt and Smoke");
    Video* ofEpisode = catalogue.video(310, "Lighting the Lamp", episode, lanterns,
                                       "Ina climbs the tower at dusk.", 95500, "https://v.example/310/master.m3u8");
    Video* ofStandalone = catalogue.video(400, "The Smokehouse at Dawn", standalone, nullptr, "", 30000);
    Video* ofSeriesOnly = catalogue.video(500, "A Coast in Winter", nullptr, lanterns);
    Video* alone = catalogue.video(600, "Gulls over the Harbour");
};

// The stream facts are checked on one episode, the titles on all four videos. The length comes
// from 95500 in the fixture, which divided by 1000 gives 95.5.
TEST_F(PlayerExtrasRulesTest, AReceiverGetsTheStreamLengthStillAndTitlesOfTheVideo)
{
    const auto media = OVL::castMediaInformationForVideo(ofEpisode);
    ASSERT_TRUE(media);
    EXPECT_EQ(media->contentID, "https://v.example/310/master.m3u8");
    EXPECT_EQ(media->contentType, "application/vnd.apple.mpegurl");
    EXPECT_EQ(media->streamType, sdk::CastStreamType::Buffered);
    EXPECT_DOUBLE_EQ(media->streamDuration, 95.5) << "milliseconds become seconds";
    EXPECT_TRUE(media->mediaTracks.empty());
    // Asks only that a device ID string is there, whatever its value.
    EXPECT_TRUE(media->customData["deviceID"].getString());
    ASSERT_EQ(media->metadata.images().size(), 1u);
    EXPECT_EQ(media->metadata.images()[0].url, ofEpisode->imageURL(320, 280));
    // Without this line the comparison above would also pass if both addresses were empty.
    EXPECT_FALSE(media->metadata.images()[0].url.empty());
    EXPECT_EQ(media->metadata.images()[0].width, 320);
    EXPECT_EQ(media->metadata.images()[0].height, 280);
    // A null video gives no value, so a caller has to test the result before using it.
    EXPECT_EQ(OVL::castMediaInformationForVideo(nullptr), std::nullopt);
    EXPECT_EQ(OVL::castMediaMetadataForVideo(nullptr), std::nullopt);

    struct Case {
        const char* name;
        Video* video;
        // An empty optional here means that the metadata must hold no value under that key, which
        // is different from an empty title or a zero.
        std::optional<std::string> seriesTitle;
        std::optional<std::int64_t> season;
        std::optional<std::int64_t> number;
    };
    // The series title has three forms: series and show joined by a colon, the show alone, or the
    // series alone. A season and an episode number appear only for the show that belongs to a
    // series.
    const std::vector<Case> cases{
        {"an episode", ofEpisode, "Lantern Coast: The Keeper's Winter", 2, 5},
        {"a standalone show", ofStandalone, "Salt and Smoke", std::nullopt, std::nullopt},
        {"a series without a show", ofSeriesOnly, "Lantern Coast", std::nullopt, std::nullopt},
        {"neither", alone, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto metadata = *OVL::castMediaMetadataForVideo(c.video);
        // The type is the same in all four cases, even for the video that has neither show nor
        // series.
        EXPECT_EQ(metadata.metadataType(), sdk::CastMetadataType::TVShow) << c.name;
        EXPECT_EQ(metadata.stringForKey(sdk::kCastMetadataKeyTitle), c.video->title) << c.name;
        EXPECT_EQ(metadata.stringForKey(sdk::kCastMetadataKeySeriesTitle), c.seriesTitle) << c.name;
        EXPECT_EQ(metadata.integerForKey(sdk::kCastMetadataKeySeasonNumber), c.season) << c.name;
        EXPECT_EQ(metadata.integerForKey(sdk::kCastMetadataKeyEpisodeNumber), c.number) << c.name;
    }
}

// Comparing in whole milliseconds keeps rounding of fractions out of the limit. For a length of 17
// seconds the limit is 16490 ms, so 16.49 completes and 16.48, at 16480 ms, does not.
TEST(VideoCompletion, ItCompletesFromNinetySevenPercentInWholeMilliseconds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double watched;
        double duration;
        bool completed;
    };
    // Besides the limit itself, the rows hold the inputs that must never complete: a zero,
    // infinite or NaN length and a negative or NaN position. A position past the end, 120 of 100,
    // does complete.
    const std::vector<Case> cases{
        {97, 100, true},     {96.9, 100, false}, {100, 100, true}, {16.49, 17, true},
        {16.48, 17, false},  {0, 0, false},      {5, 0, false},    {nan, 100, false},
        {97, nan, false},    {97, inf, false},   {-1, 100, false}, {120, 100, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OVL::watchedToCompletion(c.watched, c.duration), c.completed) << c.watched << " of " << c.duration;
}

// The keys do not match the model's words: ov.show carries the series title and ov.episode carries
// the show title.
TEST_F(PlayerExtrasRulesTest, TheVideoContextNamesItsSeriesShowSeasonAndPlaylist)
{
    const auto data = *OVL::videoTrackingDictionary(ofEpisode, "Video Stopped", "Coastal Nights");
    EXPECT_EQ(data.at("ov.event").asString(), "Video Stopped");
    EXPECT_EQ(data.at("ov.video.id").asInteger(), 310);
    EXPECT_EQ(data.at("ov.video.title").asString(), "Lighting the Lamp");
    EXPECT_EQ(data.at("ov.category").asString(), "Travel");
    EXPECT_EQ(data.at("ov.show").asString(), "Lantern Coast");
    EXPECT_EQ(data.at("ov.season").asInteger(), 2);
    EXPECT_EQ(data.at("ov.episode").asString(), "The Keeper's Winter");
    EXPECT_EQ(data.at("ov.playlist").asString(), "Coastal Nights");
    EXPECT_EQ(data.at("ov.section").asString(), "Video");

    // The series of a show's video is found through the show.
    Video* throughShow = catalogue.video(311, "Storm Watch", episode);
    EXPECT_EQ(OVL::videoNames(*throughShow).series, "Lantern Coast");
    // Missing names come back as empty strings, so callers can put them into the dictionary
    // without a check.
    const OVL::VideoNames none = OVL::videoNames(*alone);
    EXPECT_EQ(none.series, "");
    EXPECT_EQ(none.show, "");
    // The season key is present even without a show and then holds 0; at() would throw if it were
    // left out.
    EXPECT_EQ(OVL::videoTrackingDictionary(alone, "Video Stopped", "")->at("ov.season").asInteger(), 0);
    // Only a null video yields no dictionary at all. A video without names still yields one.
    EXPECT_EQ(OVL::videoTrackingDictionary(nullptr, "Video Stopped", ""), std::nullopt);
    EXPECT_EQ(OVL::mediaTrackingName(nullptr), std::nullopt);
    EXPECT_EQ(OVL::mediaTrackingName(ofEpisode), "Lighting the Lamp");
}

// The parent page is built from the section "Video" and the way the video was reached. A selection
// takes that from its caller, while a jumpback uses its own fixed name.
TEST_F(PlayerExtrasRulesTest, SelectionsAndJumpbacksNameThePlayersPageAsTheirParent)
{
    sdk::AnalyticsRecorder recorder;
    OVL::trackVideoSelection(*ofStandalone, "Auto Next", "Harbour Mornings");
    OVL::trackJumpback(*ofStandalone, "Harbour Mornings");
    const auto actions = recorder.calls("trackAction");
    // Stops the test here if a call is missing, since the lines below index both entries, in the
    // order they were sent.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].name, "Play Video");
    EXPECT_EQ(actions[0].data.at("ov.parentPage").asString(), ovl::OVLAnalyticsUtility::pageNameForSectionName("Video", "Auto Next"));
    EXPECT_EQ(actions[0].data.at("ov.playlist").asString(), "Harbour Mornings");
    EXPECT_EQ(actions[0].data.at("ov.event").asString(), "Play Video");
    EXPECT_EQ(actions[1].name, "Video Jumpback");
    EXPECT_EQ(actions[1].data.at("ov.parentPage").asString(), ovl::OVLAnalyticsUtility::pageNameForSectionName("Video", "Video Jumpback"));
    EXPECT_EQ(actions[1].data.at("ov.event").asString(), "Video Jumpback");
}

// The caller keeps the flag and passes it in on each call; the function sets it. While it is false
// the call is about the selection, and once it is true about the page view.
TEST_F(PlayerExtrasRulesTest, TheFirstInterstitialSendsTheSelectionOnlyWhenEveryNameIsKnown)
{
    sdk::AnalyticsRecorder recorder;
    bool sent = false;
    // The standalone show gives a show name but an empty series name, which is enough to hold back
    // the selection.
    OVL::InterstitialSelection withoutSeries{"Watch Our Videos", OVL::videoNames(*ofStandalone), "Featured"};
    OVL::trackInterstitialSelection(withoutSeries, sent);
    EXPECT_TRUE(sent) << "the selection counts as sent";
    EXPECT_TRUE(recorder.calls().empty()) << "a show without a series sends no selection";
    OVL::trackInterstitialSelection(withoutSeries, sent);
    EXPECT_TRUE(recorder.calls().empty()) << "nor a page view later";

    // Lowering the flag starts over as for a first interstitial, now with series and show both
    // known.
    sent = false;
    OVL::InterstitialSelection named{"showpage", OVL::videoNames(*ofEpisode), "Featured"};
    OVL::trackInterstitialSelection(named, sent);
    ASSERT_EQ(recorder.calls("trackAction").size(), 1u);
    EXPECT_EQ(recorder.calls("trackAction")[0].name, "Play Video");
    OVL::trackInterstitialSelection(named, sent);
    EXPECT_EQ(recorder.calls("trackAction").size(), 1u) << "later videos send only the page view";
    // This count covers both calls, so the selection and the page view are never doubled.
    EXPECT_EQ(recorder.calls("trackState").size(), 1u);
}

// Only the title and description are escaped. The apostrophe in the mail's own "you'd" stays as it
// is, while the one in "Ana's" becomes &apos;.
TEST_F(PlayerExtrasRulesTest, TheShareMailCarriesFeedTextAsText)
{
    Video* marked = catalogue.video(700, "Nets & \"Knots\" <b>", standalone, nullptr, "Ana's <script>x</script> tale");
    const OVL::VideoMail mail = OVL::videoShareMail(*marked);
    EXPECT_EQ(mail.subject, "Check out this video from Orvandelyte Channel.");
    EXPECT_EQ(mail.htmlBody,
              "<p>Hey, I thought you'd enjoy this video from Orvandelyte Channel:</p><p>Nets &amp; &quot;Knots&quot; "
              "&lt;b&gt;<br/>Ana&apos;s &lt;script&gt;x&lt;/script&gt; tale</p>");
    // The account name goes into the sentence unchanged, with its at sign.
    EXPECT_EQ(OVL::videoTweetText("@OrvandelyteTV"), "Check out this video I just found in the @OrvandelyteTV app!");
}

}  // namespace
