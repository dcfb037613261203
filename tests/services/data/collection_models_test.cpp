/*
 * Builds playlists, featured collections, artifacts and galleries from small JSON records and
 * checks the values they derive. Where a model refers to another by number, the test puts the
 * target into a FakeCatalogue first, because the lookup goes through that catalogue when the
 * resolved object is asked for. The last test works on the shared integrity reporter, so it clears
 * the reporter before its own reports and again at the end.
 */
#include <gtest/gtest.h>

#include "tests/services/data/fake_catalogue.h"
#include "services/data/artifact_model.h"
#include "services/data/featured_collection.h"
#include "services/data/gallery_model.h"
#include "services/data/playlist_model.h"
#include "platform/foundation/key_value_observing.h"

using foundation::Value;
using namespace ovl;

// A playlist derives its video identifiers from the records in "videos": order and repeats stay,
// and a record without an "id" drops out. Replacing the records therefore changes a second,
// derived key, whose observers must hear of it as well.
TEST(PlaylistModel, VideoIdentifiersKeepRepeatsAndNotify)
{
    auto playlist = OVLObjectModel::initWithDictionary<OVLPlaylistModel>(
        json(R"({"playlist": {"playlistId": 9, "playlistTitle": "Picks", "videos": [{"id": 3}, {"id": 3}, {"x": 1}]}})"));
    EXPECT_EQ(playlist->playlistID(), 9u);
    // Three records give two identifiers: 3 and 3 are kept as a repeat, and {"x": 1} adds nothing,
    // not even a 0.
    EXPECT_EQ(playlist->videoIDs(), (foundation::Array{3, 3}));
    EXPECT_EQ(playlist->playlistType(), 0);

    std::vector<std::string> seen;
    foundation::KeyValueObserver observer;
    observer.observe(playlist, "videoIDs", foundation::ObservingOptions::New,
                     [&](const foundation::Change&) { seen.push_back("videoIDs"); });
    observer.observe(playlist, OVLObjectModel::kAggregateKey, foundation::ObservingOptions::New,
                     [&](const foundation::Change&) { seen.push_back("aggregate"); });
    playlist->setVideos({Value::dictionary({{"id", 4}})});
    EXPECT_EQ(playlist->videoIDs(), (foundation::Array{4}));
    // One setVideos call reaches both observers once, the one on the derived "videoIDs" and the
    // one on the aggregate key.
    EXPECT_EQ(seen.size(), 2u);

    FakeCatalogue catalogue;
    // The playlist now lists 4, so this is the entry its videoModels() has to find.
    catalogue.videos[4] = OVLObjectModel::initWithDictionary<OVLVideoModel>(json(R"({"id": 4})"));
    EXPECT_EQ(playlist->videoModels().size(), 1u);
}

// A promotion names its target through field and value pairs. The four entries cover a number
// given as text, a show together with a series, a field name in the wrong case, and a show the
// catalogue doesn't hold.
TEST(FeaturedCollection, EntriesResolveSeriesBeforeShows)
{
    FakeCatalogue catalogue;
    catalogue.shows[1234] = OVLObjectModel::initWithDictionary<OVLShowModel>(json(R"({"id": 1234})"));
    catalogue.series[30] = OVLObjectModel::initWithDictionary<OVLSeriesModel>(json(R"({"id": 30})"));
    auto collection = OVLObjectModel::initWithDictionary<OVLFeaturedShowsAndSeriesCollection>(json(R"({"sectionId": 4,
        "promotion": [
          {"promotionId": 1, "name": "a", "content": [{"field": "showid", "value": "1234"}]},
          {"promotionId": 2, "content": [{"field": "showid", "value": 1234}, {"field": "seriesid", "value": 30}]},
          {"promotionId": 3, "content": [{"field": "showID", "value": 1234}]},
          {"promotionId": 4, "content": [{"field": "showid", "value": 999}]}]})"));
    auto entries = collection->featuredShowsAndSeriesCollectionEntries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0]->showID(), 1234);
    EXPECT_TRUE(entries[0]->hasShow());
    // Field names are matched by case: "showID" is not "showid", so the third entry keeps the
    // identifier 0.
    EXPECT_EQ(entries[2]->showID(), 0);
    auto featured = collection->featuredContentModels();
    // Four entries give two models. The third has no identifier and 999 isn't in the catalogue, so
    // both are left out rather than returned as null. The second entry names show 1234 and series
    // 30, and the series wins.
    ASSERT_EQ(featured.size(), 2u);
    EXPECT_EQ(featured[0], catalogue.shows[1234]);
    EXPECT_EQ(featured[1], catalogue.series[30]);
    EXPECT_TRUE(collection->valueForKey("promotion").isNull());
}

// An artifact reads its properties from a list of field and value pairs, where the field names are
// case-sensitive and a value may be text or a number.
TEST(ArtifactModel, ContentFieldsAndAnswers)
{
    auto artifact = OVLObjectModel::initWithDictionary<OVLArtifactModel>(json(R"({"promotionId": 77, "content": [
        {"field": "position", "value": "10"}, {"field": "option 1", "value": "Iron"}, {"field": "option 2", "value": "Bronze"},
        {"field": "option 4", "value": "Glass"}, {"field": "Option 3", "value": "ignored"},
        {"field": "correct option", "value": "Option 4"}, {"field": "link type", "value": "Learn More"},
        {"field": "link data", "value": 42}, {"field": "artifact question", "value": "Which?"}]})"));
    EXPECT_EQ(artifact->sortOrderWeight(), 10);
    // "Option 3" with a capital letter is no option field, so Glass from "option 4" moves up to
    // the third place in the list.
    EXPECT_EQ(artifact->options(), (std::vector<std::string>{"Iron", "Bronze", "Glass"}));
    // The index comes from the number in "Option 4", less one, and not from a search through the
    // options. With three options held, index 3 lies past the end and correctAnswer() is empty.
    EXPECT_EQ(artifact->correctAnswerIndex(), 3u);
    EXPECT_FALSE(artifact->correctAnswer());
    EXPECT_EQ(artifact->linkType(), OVLArtifactModel::LinkTypeShow);
    EXPECT_EQ(artifact->moreInformationLink(), "Learn More");
    EXPECT_FALSE(artifact->questionImageURL());

    FakeCatalogue catalogue;
    catalogue.shows[42] = OVLObjectModel::initWithDictionary<OVLShowModel>(json(R"({"id": 42})"));
    // The link type decides which kind of object the link data is looked up as: here 42 is a show.
    EXPECT_EQ(artifact->linkedModelObject(), catalogue.shows[42]);

    auto other = OVLObjectModel::initWithDictionary<OVLArtifactModel>(json(R"({"content": [
        {"field": "option 1", "value": "A"}, {"field": "option 2", "value": "B"},
        {"field": "correct option", "value": "Option 2"}, {"field": "link type", "value": "Something"}]})"));
    EXPECT_EQ(other->correctAnswer(), "B");
    // A link type other than the "Learn More" above gives a video link here, and its text is still
    // kept as the link's wording.
    EXPECT_EQ(other->linkType(), OVLArtifactModel::LinkTypeVideo);
    EXPECT_EQ(other->moreInformationLink(), "Something");
}

// The second image has no address. It still takes its place with an empty assetURL(), so the
// positions of the later items don't shift.
TEST(GalleryModel, ItemsInAnswerOrder)
{
    auto gallery = OVLObjectModel::initWithDictionary<OVLGalleryModel>(json(R"({"image": [
        {"url": "http://img/1.jpg", "caption": "one"}, {"caption": "two"}, {"url": "http://img/3.jpg", "caption": "three"}]})"));
    ASSERT_EQ(gallery->galleryItemModels().size(), 3u);
    EXPECT_EQ(gallery->galleryItemModels()[0]->caption(), "one");
    EXPECT_FALSE(gallery->galleryItemModels()[1]->assetURL());
    EXPECT_EQ(gallery->galleryItemModels()[2]->assetURL()->absoluteString(), "http://img/3.jpg");
}

// Issues sort by descending priority, then by summary: z has 5 and comes first, then a, a and b
// with 3. Equal reports aren't merged, so "a" appears twice. The second argument decides the list:
// 1 puts an issue among the attributes, 2 among the relationships.
TEST(IntegrityReporter, SortOrderAndClearing)
{
    auto& reporter = OVLDataIntegrityReporter::sharedReporter();
    reporter.clearAllIssues();
    reporter.reportIssue("b", 1, 3, nullptr, Value());
    reporter.reportIssue("a", 1, 3, nullptr, Value());
    reporter.reportIssue("z", 1, 5, nullptr, Value());
    reporter.reportIssue("a", 1, 3, nullptr, Value());
    reporter.reportIssue("rel", 2, 3, nullptr, Value::dictionary({{"bad", foundation::Date(1)}}));
    auto issues = reporter.dataModelAttributeIssuesByPriority();
    ASSERT_EQ(issues.size(), 4u);
    EXPECT_EQ(issues[0]->summary(), "z");
    EXPECT_EQ(issues[1]->summary(), "a");
    EXPECT_EQ(issues[2]->summary(), "a");
    EXPECT_EQ(issues[3]->summary(), "b");
    auto rel = reporter.dataModelRelationshipIssuesByPriority();
    ASSERT_EQ(rel.size(), 1u);
    // The reported dictionary holds a Date, and what comes back is an empty dictionary, not null.
    EXPECT_EQ(rel[0]->userInfo(), Value(foundation::Dictionary()));
    EXPECT_EQ(rel[0]->objectClassname(), "");
    EXPECT_EQ(rel[0]->dictionaryRepresentation().size(), 7u);
    // With no object reported the class name is empty and "objectInfo" is null.
    EXPECT_TRUE(rel[0]->dictionaryRepresentation()["objectInfo"].isNull());
    reporter.clearAllIssues();
    EXPECT_TRUE(reporter.dataModelAttributeIssuesByPriority().empty());
    EXPECT_TRUE(reporter.assetIssuesByPriority().empty());
}
