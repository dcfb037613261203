/*
 * Builds shows, series and videos from JSON text and checks their derived titles, addresses,
 * search strings and integrity checks. References between them are resolved through a
 * FakeCatalogue, so a test decides what exists by filling its maps and leaves a target out to
 * provoke an issue. Failed checks return false and also file issues with the shared reporter,
 * which the tests then read back. The final test covers equality, the watch representation and
 * change notifications.
 */
#include <gtest/gtest.h>

#include "tests/platform/foundation/captured_log.h"

#include "tests/services/data/fake_catalogue.h"
#include "services/data/accent_colors.h"
#include "platform/foundation/key_value_observing.h"

using foundation::Value;
using namespace ovl;

namespace {

// Parses the text and builds a show from it, so a test can state just the members it cares about.
std::shared_ptr<OVLShowModel> show(const char* text) { return OVLObjectModel::initWithDictionary<OVLShowModel>(json(text)); }
std::shared_ptr<OVLVideoModel> video(const char* text)
{
    return OVLObjectModel::initWithDictionary<OVLVideoModel>(json(text));
}

}  // namespace

// Covers the strings and addresses a show composes from its own record. The second and third shows
// lack one part each, to pin down what happens then.
TEST(ShowModel, TitlesTagsAndAddresses)
{
    auto episode = show(R"({"id": 7, "title": "Moons", "presentationTitle": "The Moons", "seriesTitle": "Deep Sky",
        "seasonNumber": 2, "episodeNumber": 5, "imageBasePath": "http://img/shows/mammals_01", "hasImageGallery": "true",
        "tagList": {"tag": [{"id": 1, "value": "space"}, {"id": 2, "value": "history"}, {"id": 1, "value": "space"}]}})");
    EXPECT_EQ(episode->seriesShowTitle(), "Deep Sky: Moons");
    EXPECT_EQ(episode->seriesShowPresentationTitle(), "Deep Sky: The Moons");
    EXPECT_EQ(episode->titleSeasonEpisodeString(), "The Moons (S2, Ep5)");
    // The tag with identifier 1 is listed twice and counted once.
    EXPECT_EQ(episode->tags().size(), 2u);
    // Length and contents are compared separately, so the test holds whichever tag comes first.
    // Each tag is followed by a bar, the last one too.
    EXPECT_EQ(episode->tagSearchString().size(), std::string("space|history|").size());
    EXPECT_NE(episode->tagSearchString().find("space|"), std::string::npos);
    EXPECT_NE(episode->tagSearchString().find("history|"), std::string::npos);
    EXPECT_EQ(episode->searchString(), "Deep Sky: Moons " + episode->tagSearchString());
    // The size goes between the base path and the extension: "mammals_01" becomes
    // "mammals_01_380x214.jpg".
    EXPECT_EQ(episode->imageURLWithSize(380, 214)->absoluteString(), "http://img/shows/mammals_01_380x214.jpg");
    // The gallery address puts "gth" in front of the number after the underscore, so "_01" becomes
    // "_gth01", and then adds the size.
    EXPECT_EQ(episode->galleryThumbnailURL()->absoluteString(), "http://img/shows/mammals_gth01_380x214.jpg");
    EXPECT_EQ(OVLShowModel::deepLinkURLWithContentIdentifier(7, "Watch Kit")->absoluteString(),
              "vodudozevivovorara://select?contentType=showID&contentID=7&source=Watch%20Kit");

    auto plain = show(R"({"id": 8, "title": "Tides", "seriesTitle": "", "imageBasePath": "http://img/tides"})");
    // An empty series title counts as none, so no ": " is put in front.
    EXPECT_EQ(plain->seriesShowTitle(), "Tides");
    EXPECT_FALSE(plain->galleryThumbnailURL());
    // The gallery flag alone isn't enough: "tides" has no underscore and number to rewrite, so
    // there is no thumbnail address.
    auto noMarker = show(R"({"id": 9, "hasImageGallery": 1, "imageBasePath": "http://img/tides"})");
    EXPECT_FALSE(noMarker->galleryThumbnailURL());
}

// The links are searched for partner 42, so the first link, of partner 7, is passed over. The raw
// list isn't readable under its feed key afterwards, and an empty product list gives no address.
TEST(ShowModel, StoreAddressOfPartner42Only)
{
    auto s = show(R"({"partnerProductList": {"partnerProduct": [{"linkList": {"link": [
        {"partner": {"parterId": 7}, "url": "http://other"},
        {"partner": {"parterId": 42}, "url": "http://store/show"}]}}]}})");
    EXPECT_EQ(s->iTunesStoreURL()->absoluteString(), "http://store/show");
    EXPECT_TRUE(s->valueForKey("partnerProductList").isNull());
    EXPECT_FALSE(show(R"({"partnerProductList": {"partnerProduct": []}})")->iTunesStoreURL());
}

// A show's references are checked one by one against the catalogue, and each missing target files
// its own relationship issue.
TEST(ShowModel, ReferentialCheck)
{
    FakeCatalogue catalogue;
    catalogue.videos[100] = video(R"({"id": 100})");
    // Series 0 means the show stands alone, so it files no issue. Video 100 is found; "101" is
    // read as a number and is missing, which leaves exactly one issue.
    auto standalone = show(R"({"id": 1, "seriesId": 0, "videoIdList": [100, "101"]})");
    EXPECT_FALSE(standalone->passesReferentialIntegrityCheck());
    auto issues = OVLDataIntegrityReporter::sharedReporter().dataModelRelationshipIssuesByPriority();
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0]->summary(),
              "Relationship from show with showID [1] to video with videoID [101] failed referential integrity check");
    EXPECT_FALSE(standalone->seriesModel());

    // The issue about video 101 would otherwise be counted again below.
    OVLDataIntegrityReporter::sharedReporter().clearAllIssues();
    auto missingEverything = show(R"({"id": 2, "seriesId": 30})");
    EXPECT_FALSE(missingEverything->passesObjectIntegrityCheck());
    auto& reporter = OVLDataIntegrityReporter::sharedReporter();
    // The one relationship issue is the missing series 30.
    EXPECT_EQ(reporter.dataModelRelationshipIssuesByPriority().size(), 1u);
    EXPECT_EQ(reporter.dataModelAttributeIssuesByPriority().size(), 5u);  // all but showID and categoryID
}

// Episode 1 is in the catalogue and episode 2 isn't. showModels() quietly skips the missing one,
// while the referential check reports it by identifier.
TEST(SeriesModel, ResolvesThroughTheCatalogue)
{
    FakeCatalogue catalogue;
    auto series = OVLObjectModel::initWithDictionary<OVLSeriesModel>(
        json(R"({"id": 30, "title": "Deep Sky", "presentationTitle": "DEEP SKY", "episodeIdList": [1, 2]})"));
    catalogue.shows[1] = show(R"({"id": 1, "seriesId": 30})");
    catalogue.series[30] = series;
    EXPECT_EQ(series->showModels().size(), 1u);
    EXPECT_EQ(series->searchString(), "DEEP SKY");
    EXPECT_FALSE(series->passesReferentialIntegrityCheck());
    auto issues = OVLDataIntegrityReporter::sharedReporter().dataModelRelationshipIssuesByPriority();
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0]->summary(),
              "Relationship from series with seriesID [30] to show with showID [2] failed referential integrity check");
}

// Values a video computes from its record, and what they become when the record is empty.
TEST(VideoModel, DerivedValues)
{
    auto v = video(R"({"id": 55, "title": "Comet Night", "duration": 125500, "typeCode": "ful",
        "tags": [12, 40], "category": {"value": "Sky & SPACE", "id": 3}, "imageBasePath": "http://img/v55",
        "videoUrl": "http://cdn/v55.m3u8"})");
    // The feed gives milliseconds: 125500 is 125.5 seconds. The text form drops the fraction, 125
    // = 2 * 60 + 5.
    EXPECT_DOUBLE_EQ(v->durationInSeconds(), 125.5);
    EXPECT_EQ(v->duration(), "2m 5s");
    EXPECT_EQ(v->contentType(), 3);
    // Bars stand at both ends too, so a search for "|12|" can't match part of a longer number.
    // Without tags the two outer bars remain.
    EXPECT_EQ(v->tagSearchString(), "|12|40|");
    EXPECT_EQ(v->accentColor(), ovlAccentBlueColor());
    EXPECT_EQ(v->categoryColorHexValue(), "3996bd");
    EXPECT_EQ(v->videoIDString(), "55");
    EXPECT_EQ(v->videoURL()->absoluteString(), "http://cdn/v55.m3u8");
    v->setTagIDs({});
    EXPECT_EQ(v->tagSearchString(), "||");

    // The codes are matched by case. "FUL" gives 0 just as the unlisted "pro" does, although "ful"
    // is 3.
    const std::pair<const char*, int> types[] = {{"ful", 3}, {"snk", 2}, {"eps", 1}, {"web", 4}, {"dmc", 5},
                                                 {"int", 6}, {"bsc", 7}, {"ext", 8}, {"pro", 0}, {"FUL", 0}};
    for (auto [code, type] : types) {
        v->setTypeCode(code);
        EXPECT_EQ(v->contentType(), type) << code;
    }
    auto empty = video("{}");
    // A missing duration gives an empty text, not "0m 0s".
    EXPECT_EQ(empty->duration(), "");
    EXPECT_EQ(empty->contentType(), 0);
}

// An empty record lacks its numbers as well, yet they file no issue: a number reads as 0, which
// the check can't tell from a given value. The four issues are about members that hold objects.
TEST(VideoModel, RequiredCheckOnlyMissesObjectValues)
{
    FakeCatalogue catalogue;
    EXPECT_FALSE(video("{}")->passesRequiredAttributeIntegrityCheck());
    auto issues = OVLDataIntegrityReporter::sharedReporter().dataModelAttributeIssuesByPriority();
    ASSERT_EQ(issues.size(), 4u);  // title, description, category, stream address
    EXPECT_EQ(issues[0]->summary(), "Object missing required value for key [category]");
}

// A type code no content type has is the feed's oddity, not a reading
// fault: reading it logs nothing, and the integrity check names it with the
// video's own identifier, whichever member the record gives first.
TEST(VideoModel, AnUnknownTypeCodeIsReportedByTheCheckWithItsVideosIdentifier)
{
    FakeCatalogue catalogue;
    CapturedLog log;
    // The type code stands before the identifier, so a message written while reading would not
    // know 4107 yet. The other required members are filled in, which leaves the code as the single
    // issue.
    auto v = video(R"({"typeCode": "adc", "id": 4107, "title": "Harbour Lights", "description": "A night on the quay.",
        "duration": 60000, "category": {"value": "Travel", "id": 2}, "videoUrl": "http://cdn/v4107.m3u8"})");
    EXPECT_FALSE(log.contains("typeCode"));
    EXPECT_FALSE(v->passesRequiredAttributeIntegrityCheck());
    auto issues = OVLDataIntegrityReporter::sharedReporter().dataModelAttributeIssuesByPriority();
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0]->summary(), "Unrecognized video typeCode: [adc], for video with videoID [4107]");
    // The check looks at the current code, so a known one makes the same object pass.
    v->setTypeCode("ful");
    EXPECT_TRUE(v->passesRequiredAttributeIntegrityCheck());
}

// Two videos are equal when their identifiers are, whatever their titles, and equal objects must
// share a hash. A show with the same identifier 5 is still not equal to the video.
TEST(VideoModel, EqualityWatchRepresentationAndAggregate)
{
    FakeCatalogue catalogue;
    auto a = video(R"({"id": 5, "title": "A", "showId": 1, "seriesId": 30, "imageBasePath": "http://img/v5"})");
    auto b = video(R"({"id": 5, "title": "B"})");
    EXPECT_TRUE(a->isEqual(*b));
    EXPECT_EQ(a->hash(), b->hash());
    EXPECT_FALSE(a->isEqual(*show(R"({"id": 5})")));

    catalogue.shows[1] = show(R"({"id": 1, "presentationTitle": "Moons", "seriesTitle": "Deep Sky"})");
    catalogue.series[30] = OVLObjectModel::initWithDictionary<OVLSeriesModel>(json(R"({"id": 30, "presentationTitle": "S"})"));
    auto watch = a->watchKitRepresentation();
    // This title comes from show 1 in the catalogue, joined with its series title, not from the
    // video's own "A".
    EXPECT_EQ(watch["showSeriesPresentationTitle"], Value("Deep Sky: Moons"));
    // Without a category the colour falls back to black.
    EXPECT_EQ(watch["categoryColorHexValue"], Value("000000"));
    EXPECT_TRUE(watch["descriptionText"].isNull());
    EXPECT_EQ(watch["isFavorite"], Value(0));
    EXPECT_EQ(watch["watchVideoDeepLinkURLString"],
              Value("vodudozevivovorara://select?contentType=videoID&contentID=5&source=WatchKit"));
    EXPECT_EQ(watch["remoteVideoThumbnailURLString_38"], Value("http://img/v5_320x280.jpg"));
    // Both watch sizes use the same 320x280 image.
    EXPECT_EQ(watch["remoteVideoThumbnailURLString_38"], watch["remoteVideoThumbnailURLString_42"]);
    // Members without a value, such as the description, still count, so the receiver finds the
    // full set of keys.
    EXPECT_EQ(watch.size(), OVLVideoModel::watchKitRepresentationKeys().size());

    int changes = 0;
    foundation::KeyValueObserver observer;
    observer.observe(a, OVLObjectModel::kAggregateKey, foundation::ObservingOptions::New,
                     [&](const foundation::Change&) { ++changes; });
    a->setFavorite(true);
    a->setRecentlyWatched(true);
    a->setPresentedInQuickPicks(true);  // not a suggested key
    // The aggregate key fires for the favourite and the recently watched flag, one notification
    // each, and stays quiet for the third setter.
    EXPECT_EQ(changes, 2);
    a->populateUsingDefaultKeymapWithDictionary(json(R"({"title": "Renamed"})"));
    // Populating from a dictionary goes through the same notifications: one changed title adds
    // one.
    EXPECT_EQ(changes, 3);
}
