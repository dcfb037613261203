/*
 * Checks the documents a running channel service hands out against the key paths and value forms
 * written down here. One service process and its parsed phone dictionary are made once and shared
 * by the tests, which reach a feed through the url in its dictionary entry. A table pairs feeds
 * with key paths and one test walks it over the live documents; the others look at the dictionary
 * itself, the recommended playlists and the forms of single values. A feed that cannot be fetched
 * or parsed arrives as a null value, so it fails the table test's isDictionary check.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "tests/tools/channel-service/service_fixture.h"
#include "tools/channel-service/service_paths.h"

namespace channel_service {
namespace {

using foundation::Value;

// The members the application's key maps read, per feed: where the list of
// elements is and which key paths every element carries.
struct FeedShape {
    // Member name under "dictionary" in the phone dictionary; feed() turns it into a request.
    std::string dictionaryKey;
    // Looked up once from the document's root; empty when only the elements are of interest.
    std::vector<std::string> rootKeys;
    std::string elements;  // key path of the element array; empty when the feed has none
    // Looked up from the element, not the root, so "category.value" goes through a dictionary
    // nested in the element.
    std::vector<std::string> elementKeys;
};

// Shared by videoFeed and the three playlist feeds, so a key added here is demanded of all four.
const std::vector<std::string> kVideoKeys{"id",         "title",       "description", "duration", "imageBasePath",
                                          "url",        "typeCode",    "category.value", "category.id", "seriesId",
                                          "showId",     "tags",        "disableFlag", "videoUrl"};
// Used as it stands for showFeed and as the base of the longer episodeFeed list.
const std::vector<std::string> kShowKeys{"id",          "title",         "presentationTitle", "longDescription",
                                         "category.value", "category.id", "imageBasePath",    "seriesId",
                                         "url",         "hasImageGallery", "videoIdList",     "tagList.tag",
                                         "disableFlag", "videos"};
// playlist.videos is listed as a root key and is also the element path of the feeds that use this
// list.
const std::vector<std::string> kPlaylistRoot{"playlist.playlistId", "playlist.playlistTitle", "playlist.videos"};

// The table is built on the first call, when the key lists above, which it copies, are already
// initialised.
const std::vector<FeedShape>& shapes()
{
    static const std::vector<FeedShape> table{
        {"seriesFeed", {}, "series", {"id", "title", "presentationTitle", "longDescription", "category.value",
                                      "category.id", "imageBasePath", "videoIdList", "episodeIdList", "disableFlag",
                                      "url"}},
        {"episodeFeed", {}, "episode", [] {
             // An episode carries what a show does and three keys more, 14 + 3 = 17 paths. The
             // lambda extends a copy, so showFeed is still held to the 14.
             auto keys = kShowKeys;
             keys.insert(keys.end(), {"seriesTitle", "seasonNumber", "episodeNumber"});
             return keys;
         }()},
        {"showFeed", {}, "show", kShowKeys},
        {"videoFeed", {}, "videos", kVideoKeys},
        {"featuredVideosFeed", kPlaylistRoot, "playlist.videos", kVideoKeys},
        {"mostPopularVideosFeed", kPlaylistRoot, "playlist.videos", kVideoKeys},
        {"fullEpisodeVideosFeed", kPlaylistRoot, "playlist.videos", kVideoKeys},
        {"featuredShowsFeed", {"sectionId"}, "promotion", {"promotionId", "name", "content"}},
        {"scheduleFeed", {}, "airingList.airing", {"id", "show.id", "minutes", "dateTime.date"}},
        {"tagsFeed", {}, "tags", {"id", "value"}},
        {"categoriesFeed", {}, "categories", {"id", "value"}},
        {"artifactsFeed", {}, "promotion", {"promotionId", "name", "content"}},
    };
    return table;
}

// The tests only fetch, so one process can serve them all. A test that changed the service's state
// would be felt by the ones run after it.
class FeedShapes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The service has to be running before the dictionary can be asked of it.
        service = new ChannelServiceProcess();
        dictionary = new Value(getJson(*service, kPhoneDictionaryPath));
    }
    static void TearDownTestSuite()
    {
        delete dictionary;
        delete service;
    }
    // Makes a new request on each call: "videoFeed" becomes "dictionary.videoFeed.url", and the
    // address found there is fetched. The document comes back by value, so callers keep it in a
    // local while they use references into it.
    static Value feed(const std::string& key) { return getJson(*service, at(*dictionary, "dictionary." + key + ".url").asString()); }

    static ChannelServiceProcess* service;
    static Value* dictionary;
};

// Null until SetUpTestSuite runs, so neither pointer may be used by code that runs earlier, such
// as a static initialiser.
ChannelServiceProcess* FeedShapes::service = nullptr;
Value* FeedShapes::dictionary = nullptr;

TEST_F(FeedShapes, DictionaryCarriesEveryMemberTheApplicationReads)
{
    for (const char* key : {"dictionary.versionInfo.minimumVersion.ios", "dictionary.versionInfo.currentVersion.ios",
                            "dictionary.nextAiringsBaseURLString", "dictionary.galleryBaseURLString"})
        EXPECT_TRUE(at(*dictionary, key).isString()) << key;
    // homeImagesFeed is looked at only here, as the shapes table has no row for it.
    for (const char* key : {"seriesFeed", "episodeFeed", "showFeed", "videoFeed", "featuredShowsFeed", "featuredVideosFeed",
                            "mostPopularVideosFeed", "fullEpisodeVideosFeed", "scheduleFeed", "tagsFeed",
                            "categoriesFeed", "homeImagesFeed", "artifactsFeed"}) {
        const Value& entry = at(*dictionary, std::string("dictionary.") + key);
        EXPECT_TRUE(entry["name"].isString() && entry["url"].isString() && entry["md5"].isString()) << key;
        // Exactly 32 digits in lower case: a checksum written in capitals fails, and so does one
        // with text around it, because regex_match covers the whole string.
        EXPECT_TRUE(std::regex_match(entry["md5"].asString(), std::regex("[0-9a-f]{32}"))) << key;
    }
    EXPECT_EQ(at(*dictionary, "dictionary.featuredVideosFeed.name").asString(), "Orvandelyte Editor's Pick Featured Videos");
    EXPECT_EQ(at(*dictionary, "dictionary.featuredShowsFeed.name").asString(), "Orvandelyte Editor's Pick ShowList");
    const Value& recommended = at(*dictionary, "dictionary.recommendedPlaylistFeeds");
    EXPECT_TRUE(recommended["collectionId"].isInteger());
    ASSERT_GE(recommended["playlistFeeds"].size(), 3u);

    // Feed names are distinct, also after the application turns them into file names.
    std::set<std::string> names;
    // second is false when the name is already in the set, so the message prints the repeated
    // name. The list holds the dictionary's own feeds and the recommended playlists together.
    for (const auto& f : listedFeeds(*dictionary)) EXPECT_TRUE(names.insert(f.name).second) << f.name;
}

// Only presence is tested here: 0, false and an empty list pass, null does not. The forms of the
// values are left to the last test.
TEST_F(FeedShapes, EveryElementOfEveryFeedCarriesTheMappedKeys)
{
    for (const auto& shape : shapes()) {
        // Kept in a local because at() returns references into it, which the rest of the loop body
        // uses.
        const Value document = feed(shape.dictionaryKey);
        ASSERT_TRUE(document.isDictionary()) << shape.dictionaryKey;
        for (const auto& key : shape.rootKeys) EXPECT_FALSE(at(document, key).isNull()) << shape.dictionaryKey << " " << key;
        const Value& elements = at(document, shape.elements);
        ASSERT_TRUE(elements.isArray()) << shape.dictionaryKey;
        // With an empty array the loop below would pass without looking at anything.
        EXPECT_GT(elements.size(), 0u) << shape.dictionaryKey;
        // ASSERT ends the test at the first missing key, so one fault in a feed gives one message,
        // and the feeds after it in the table are not reached.
        for (const auto& element : elements.asArray())
            for (const auto& key : shape.elementKeys)
                ASSERT_FALSE(at(element, key).isNull()) << shape.dictionaryKey << " element lacks " << key;
    }
}

TEST_F(FeedShapes, RecommendedPlaylistsArePlaylistsTitledLikeTheirEntries)
{
    // at() returns a reference into the suite's dictionary, so the range stays valid after the
    // temporary key path is gone.
    for (const auto& entry : at(*dictionary, "dictionary.recommendedPlaylistFeeds.playlistFeeds").asArray()) {
        const Value playlist = getJson(*service, entry["url"].asString());
        // The name in the dictionary and the title in the document are two separate texts and have
        // to be changed together.
        EXPECT_EQ(at(playlist, "playlist.playlistTitle").asString(), entry["name"].asString());
        EXPECT_TRUE(at(playlist, "playlist.playlistId").isInteger());
        EXPECT_GT(at(playlist, "playlist.videos").size(), 0u);
    }
}

TEST_F(FeedShapes, ValuesHaveTheFormsTheModelsRead)
{
    // The codes the application knows, and "adc" (audio-described copies), which it does not.
    static const std::set<std::string> typeCodes{"ful", "snk", "eps", "web", "dmc", "int", "bsc", "ext", "pro", "adc"};
    const Value videos = feed("videoFeed"), schedule = feed("scheduleFeed"), episodes = feed("episodeFeed"),
                shows = feed("showFeed"), artifacts = feed("artifactsFeed"), featured = feed("featuredShowsFeed");
    for (const auto& video : videos["videos"].asArray()) {
        EXPECT_TRUE(typeCodes.count(video["typeCode"].asString())) << video["typeCode"].asString();
        EXPECT_TRUE(video["duration"].isNumber());
        EXPECT_TRUE(video["tags"].isArray());
        // rfind with position 0 can match only at the start, so a result of 0 means the address
        // begins with the service's own base.
        EXPECT_EQ(video["imageBasePath"].asString().rfind(service->baseURL() + "/images/videos/", 0), 0u);
    }
    // Fourteen digits followed by -0400 or -0500. Any other ending, or separators between the
    // digits, fails.
    for (const auto& airing : at(schedule, "airingList.airing").asArray())
        ASSERT_TRUE(std::regex_match(at(airing, "dateTime.date").asString(), std::regex("[0-9]{14}-0[45]00")));
    for (const auto& episode : episodes["episode"].asArray()) {
        // seriesId tells the two feeds apart: above 0 for an episode, exactly 0 for the shows
        // further down.
        EXPECT_GT(episode["seriesId"].asInteger(), 0);
        // The gallery thumbnail address is derived from a last path component ending in _01.
        const std::string prefix = episode["imageBasePath"].asString();
        EXPECT_EQ(prefix.substr(prefix.size() - 3), "_01");
    }
    for (const auto& show : shows["show"].asArray()) EXPECT_EQ(show["seriesId"].asInteger(), 0);

    // Artifact content lists use the field names of the quiz.
    for (const auto& artifact : artifacts["promotion"].asArray()) {
        // Collected over the whole content list of one artifact, so the order of the fields and
        // repeats do not matter, but each of the ten names must occur at least once.
        std::set<std::string> fields;
        for (const auto& item : artifact["content"].asArray()) fields.insert(item["field"].asString());
        for (const char* field : {"position", "image", "artifact question", "option 1", "option 2", "option 3",
                                  "correct option", "artifact answer", "link type", "link data"})
            EXPECT_TRUE(fields.count(field)) << field;
    }
    // Promotions name a show or a series through "showid" / "seriesid".
    for (const auto& promotion : featured["promotion"].asArray()) {
        // Guards the loop below, which would accept an empty list.
        ASSERT_GT(promotion["content"].size(), 0u);
        for (const auto& item : promotion["content"].asArray())
            EXPECT_TRUE(item["field"].asString() == "showid" || item["field"].asString() == "seriesid");
    }
}

}  // namespace
}  // namespace channel_service
