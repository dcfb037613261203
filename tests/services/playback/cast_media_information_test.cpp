// The description of a catalogue video sent to a receiver.
#include <gtest/gtest.h>

#include "services/playback/cast_media_information.h"
#include "platform/foundation/user_defaults.h"
#include "platform/sdk/vendor_identifier.h"
#include "tests/services/data/fake_catalogue.h"
#include "tests/services/playback/cast_test_home.h"

namespace ovl {
namespace {

using sdk::kCastMetadataKeyEpisodeNumber;
using sdk::kCastMetadataKeySeasonNumber;
using sdk::kCastMetadataKeySeriesTitle;
using sdk::kCastMetadataKeyTitle;

// The home member comes before the catalogue, so it is built first and destroyed last. OVL_HOME
// and the user defaults therefore already belong to this test alone when the catalogue is made.
class CastMediaInformationTest : public ::testing::Test {
protected:
    // Registers the model under its own identifier, so the JSON needs an "id", and a second video
    // with the same id replaces the first.
    std::shared_ptr<OVLVideoModel> video(const char* text)
    {
        auto v = OVLObjectModel::initWithDictionary<OVLVideoModel>(json(text));
        catalogue.videos[v->identifier()] = v;
        return v;
    }

    test::CastTestHome home;
    FakeCatalogue catalogue;
};

TEST_F(CastMediaInformationTest, VideoWithoutShowOrSeriesHasTitleAndPictureOnly)
{
    auto v = video(R"({"id": 41, "title": "Lanterns over the Bay", "duration": 95000,
        "videoUrl": "http://127.0.0.1:8642/videos/41/master.m3u8", "imageBasePath": "http://127.0.0.1:8642/images/videos/v41"})");
    const auto info = castMediaInformationForVideoModel(*v);
    EXPECT_EQ(info.contentID, "http://127.0.0.1:8642/videos/41/master.m3u8");
    EXPECT_EQ(info.streamType, sdk::CastStreamType::Buffered);
    EXPECT_EQ(info.contentType, "application/vnd.apple.mpegurl");
    // The model's duration is in milliseconds and the receiver's is in seconds, so 95000 becomes
    // 95.
    EXPECT_DOUBLE_EQ(info.streamDuration, 95);
    EXPECT_TRUE(info.mediaTracks.empty());
    EXPECT_EQ(info.textTrackStyle, sdk::CastTextTrackStyle::createDefault());

    const auto& m = info.metadata;
    EXPECT_EQ(m.metadataType(), sdk::CastMetadataType::TVShow);
    // Comparing the whole key list proves that the series, season and episode keys are absent, not
    // merely empty, when the video names neither a show nor a series.
    EXPECT_EQ(m.allKeys(), (std::vector<std::string>{kCastMetadataKeyTitle}));
    EXPECT_EQ(m.stringForKey(kCastMetadataKeyTitle), "Lanterns over the Bay");
    ASSERT_EQ(m.images().size(), 1u);
    // The picture address is the imageBasePath followed by "_320x280.jpg", and the size declared
    // beside it has to agree with that suffix.
    EXPECT_EQ(m.images()[0], (sdk::CastImage{"http://127.0.0.1:8642/images/videos/v41_320x280.jpg", 320, 280}));
    EXPECT_EQ(remoteVideoThumbnailURLString(*v), "http://127.0.0.1:8642/images/videos/v41_320x280.jpg");
    EXPECT_EQ(castMediaMetadataForVideoModel(*v), m);
}

TEST_F(CastMediaInformationTest, SeriesTitleAndEpisodeNumbersFollowShowAndSeries)
{
    catalogue.shows[7] = OVLObjectModel::initWithDictionary<OVLShowModel>(
        json(R"({"id": 7, "title": "Rings", "presentationTitle": "The Rings of Saturn", "seriesId": 30,
            "seriesTitle": "Secrets of the Outer Planets", "seasonNumber": 2, "episodeNumber": 5})"));
    // Show 8 has season and episode numbers but no seriesId, which is what separates it from show
    // 7.
    catalogue.shows[8] = OVLObjectModel::initWithDictionary<OVLShowModel>(
        json(R"({"id": 8, "title": "Tides", "presentationTitle": "Tides of the Reef", "seasonNumber": 4, "episodeNumber": 9})"));
    catalogue.series[31] = OVLObjectModel::initWithDictionary<OVLSeriesModel>(
        json(R"({"id": 31, "title": "Harbours", "presentationTitle": "Harbours of the North"})"));

    // An empty optional means that the key must be missing from the metadata.
    struct Case {
        const char* video;
        std::optional<std::string> seriesTitle;
        std::optional<std::int64_t> season, episode;
    };
    // Video 1 joins the series title and the show's presentation title with a colon and takes 2
    // and 5 from show 7. Video 2 uses the show's title alone, and the 4 and 9 of show 8 are left
    // out because it has no series. Video 3 has no show, so the presentation title of series 31 is
    // used, not its plain title.
    const Case cases[] = {
        {R"({"id": 1, "title": "Saturn's Rings Up Close", "showId": 7, "seriesId": 30})",
         "Secrets of the Outer Planets: The Rings of Saturn", 2, 5},
        {R"({"id": 2, "title": "Low Water at the Reef", "showId": 8})", "Tides of the Reef", std::nullopt, std::nullopt},
        {R"({"id": 3, "title": "A Trailer for Harbours", "seriesId": 31})", "Harbours of the North", std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        const auto m = castMediaMetadataForVideoModel(*video(c.video));
        SCOPED_TRACE(c.video);
        EXPECT_EQ(m.stringForKey(kCastMetadataKeySeriesTitle), c.seriesTitle);
        EXPECT_EQ(m.integerForKey(kCastMetadataKeySeasonNumber), c.season);
        EXPECT_EQ(m.integerForKey(kCastMetadataKeyEpisodeNumber), c.episode);
    }
}

TEST_F(CastMediaInformationTest, DeviceIdentifierIsOneRandomUUIDPerInstallation)
{
    auto v = video(R"({"id": 5, "title": "Night Market", "videoUrl": "http://127.0.0.1:8642/videos/5/master.m3u8"})");
    // This is a copy of the custom data, kept to the end of the test because the identifier read
    // from it is compared again in the last line.
    const auto first = castMediaInformationForVideoModel(*v).customData;
    ASSERT_TRUE(first.isDictionary());
    EXPECT_EQ(first.size(), 1u);
    const auto* id = first["deviceID"].getString();
    // An assertion that stops the test, since the pointer is dereferenced right after it.
    ASSERT_NE(id, nullptr);
    EXPECT_TRUE(sdk::isUUIDText(*id)) << *id;
    // Index 14 is the first character of the third group: eight digits, a dash, four digits and
    // another dash fill 0 to 13. A UUID keeps its version digit there.
    EXPECT_EQ((*id)[14], '4') << "a random (version 4) UUID";
    EXPECT_EQ(castMediaInformationForVideoModel(*v).customData, first) << "kept for the installation";

    std::string other;
    {
        // A second home has its own folder and resets the defaults, which stands for another
        // installation. Its destructor unsets OVL_HOME, so whatever needs the first installation
        // has to run before this block.
        test::CastTestHome anotherInstallation;
        other = sdk::identifierForVendor();
    }
    EXPECT_TRUE(sdk::isUUIDText(other));
    EXPECT_NE(other, *id);
}

TEST_F(CastMediaInformationTest, DescriptionSurvivesTheReceiverProtocol)
{
    catalogue.shows[7] = OVLObjectModel::initWithDictionary<OVLShowModel>(
        json(R"({"id": 7, "title": "Rings", "presentationTitle": "The Rings", "seriesId": 30, "seasonNumber": 1, "episodeNumber": 3})"));
    auto v = video(R"({"id": 9, "title": "Ice Moons", "showId": 7, "duration": 61000,
        "videoUrl": "http://127.0.0.1:8642/videos/9/master.m3u8", "imageBasePath": "http://127.0.0.1:8642/images/videos/v9"})");
    const auto info = castMediaInformationForVideoModel(*v);
    // Encoding and decoding must give back an equal description, so a field lost or changed on
    // either side fails here.
    EXPECT_EQ(sdk::CastMediaInformation::fromValue(info.toValue()), info);
}

}  // namespace
}  // namespace ovl
