/*
 * Checks how the feed dictionary, the root document that names the other feeds, is turned into
 * feed entries and endpoint URLs. Most tests start from one complete sample, change or remove
 * members of it, and look at the entries that result. Entries carry the download state, the keys
 * for stored checksums and the local file name, so their order, identity and uniqueness are
 * checked along with their values. The last tests use single entries and a playlist collection,
 * which builds its entries from the same kind of JSON.
 */
#include "services/data/feed_dictionary.h"

#include <gtest/gtest.h>

#include "services/data/data_settings.h"
#include "services/data/playlist_collection_model.h"
#include "platform/foundation/json.h"
#include "tests/services/data/data_test_environment.h"

namespace {

using namespace ovl;
using foundation::Value;

// The checksum and URL both derive from the file name, so "series.json" gives "md5-series.json"
// and entries with different files never share either.
Value entryJson(const std::string& name, const std::string& file)
{
    return Value::dictionary({{"name", name}, {"md5", "md5-" + file}, {"url", "http://feeds.example/" + file}});
}

// The sample holds irregular members on purpose: artifactsFeed is a text instead of an object, a
// number sits between the two recommended playlists, and collectionId is a number written as text.
// A new value is built on each call, so tests can edit theirs freely.
Value dictionaryJson()
{
    return Value::dictionary({{"dictionary",
                               Value::dictionary({
                                   {"versionInfo", Value::dictionary({{"minimumVersion", Value::dictionary({{"ios", "2.0"}})},
                                                                      {"currentVersion", Value::dictionary({{"ios", "3.1"}})}})},
                                   {"nextAiringsBaseURLString", "http://feeds.example/airings"},
                                   {"galleryBaseURLString", "http://feeds.example/gallery/"},
                                   {"seriesFeed", entryJson("Series", "series.json")},
                                   {"episodeFeed", entryJson("Episodes", "episodes.json")},
                                   {"showFeed", entryJson("Shows", "shows.json")},
                                   {"videoFeed", entryJson("Orvandelyte Video List", "videos.json")},
                                   {"featuredShowsFeed", entryJson("Featured Shows", "featured-shows.json")},
                                   {"featuredVideosFeed", entryJson("Orvandelyte Editor's Pick Featured Videos", "featured.json")},
                                   {"mostPopularVideosFeed", entryJson("Most Popular", "popular.json")},
                                   {"fullEpisodeVideosFeed", entryJson("Full Episodes", "full.json")},
                                   {"scheduleFeed", entryJson("Schedule", "schedule.json")},
                                   {"tagsFeed", entryJson("Tags", "tags.json")},
                                   {"categoriesFeed", entryJson("Categories", "categories.json")},
                                   {"artifactsFeed", "not an object"},
                                   {"homeImagesFeed", Value::dictionary({{"images", Value::array({"a.jpg"})}})},
                                   {"recommendedPlaylistFeeds",
                                    Value::dictionary({{"collectionId", "27"},
                                                       {"playlistFeeds", Value::array({entryJson("Drama", "r1.json"), 5,
                                                                                       entryJson("Comedy", "r2.json")})}})},
                               })}});
}

std::vector<std::string> names(const FeedListEntries& entries)
{
    std::vector<std::string> out;
    // An entry without a name shows up as "?" instead of being dropped, so the lists compared keep
    // their length.
    for (auto& e : entries) out.push_back(e->name().value_or("?"));
    return out;
}

TEST(FeedDictionary, ReadsEveryMemberAndListsEntriesInDownloadOrder)
{
    ovl::test::DataTestEnvironment environment;
    auto dictionary = OVLFeedDictionary::initWithDictionary(dictionaryJson());
    EXPECT_EQ(dictionary->minimumApplicationVersion(), "2.0");
    EXPECT_EQ(dictionary->currentApplicationVersion(), "3.1");
    // The sample has the text "27", which is read as a number.
    EXPECT_EQ(dictionary->recommendedFeedCollectionID(), 27);
    EXPECT_FALSE(dictionary->artifactsFeed());  // a member that is no object builds nothing
    EXPECT_EQ(dictionary->homeImagesFeedDictionary()["images"].size(), 1u);
    // The order is that of the entry list, not of the JSON: the featured videos lead and the
    // recommended playlists close. Eleven single feeds and two playlists make thirteen, with the
    // artifacts feed absent.
    EXPECT_EQ(names(dictionary->feedListEntries()),
              (std::vector<std::string>{"Orvandelyte Editor's Pick Featured Videos", "Series", "Episodes", "Shows",
                                        "Orvandelyte Video List", "Most Popular", "Full Episodes", "Featured Shows",
                                        "Schedule", "Tags", "Categories", "Drama", "Comedy"}));
    const auto& recommended = *dictionary->recommendedFeedEntries();
    // The number between the two playlists is skipped without losing its neighbours.
    ASSERT_EQ(recommended.size(), 2u);
    EXPECT_EQ(recommended[0]->parentCollectionName(), "Recommended");
    // The parent's name is part of the key, so a playlist called "Series" would not share its
    // stored checksum with the series feed.
    EXPECT_EQ(recommended[0]->feedChecksumUserDefaultsKey(), "OVLFeed_Recommended_Drama-MD5");
    EXPECT_EQ(dictionary->videoFeed()->feedChecksumUserDefaultsKey(), "OVLFeed_Orvandelyte Video List-MD5");
    EXPECT_EQ(dictionary->videoFeed()->feedDownloadDateUserDefaultsKey(), "OVLFeed_Orvandelyte Video List-DownloadDate");
    EXPECT_EQ(dictionary->featuredVideosFeed()->remoteURL(), "http://feeds.example/featured.json");
    // The same objects on every call: a state set through one list shows in the next.
    dictionary->feedListEntries()[0]->setState(OVLAPIDownloadableStateUpdating);
    EXPECT_EQ(dictionary->featuredVideosFeed()->state(), OVLAPIDownloadableStateUpdating);
    // Only the artifacts feed is missing among the required members.
    EXPECT_FALSE(dictionary->passesRequiredAttributeIntegrityCheck());
}

TEST(FeedDictionary, MissingMembersGiveShorterLists)
{
    ovl::test::DataTestEnvironment environment;
    Value json = dictionaryJson();
    // This is a reference into json, so the removals below change the value the dictionary is
    // built from.
    auto& members = json.asDictionary()["dictionary"].asDictionary();
    members.erase("featuredVideosFeed");
    members.erase("recommendedPlaylistFeeds");
    auto dictionary = OVLFeedDictionary::initWithDictionary(json);
    EXPECT_EQ(names(dictionary->feedListEntries()).front(), "Series");
    // Thirteen entries in the full sample, less the featured videos and the two playlists.
    EXPECT_EQ(dictionary->feedListEntries().size(), 10u);
    // Without the member there is no list at all, which differs from an empty one, and the
    // collection ID falls back to 0.
    EXPECT_FALSE(dictionary->recommendedFeedEntries());
    EXPECT_EQ(dictionary->recommendedFeedCollectionID(), 0);
}

TEST(FeedDictionary, EntriesWhoseNameURLOrChecksumAreNotTextsAreRefused)
{
    ovl::test::DataTestEnvironment environment;
    // Each row replaces one text by a value of another type. An explicit null counts as a wrong
    // type too, unlike a key that is left out.
    const std::pair<const char*, Value> broken[] = {
        {"name", 7}, {"name", Value()}, {"url", 7}, {"url", Value::array({"http://feeds.example/tags.json"})},
        {"md5", 7}, {"md5", Value()},
    };
    for (const auto& [key, value] : broken) {
        SCOPED_TRACE(std::string(key) + " " + value.description());
        Value json = dictionaryJson();
        auto& members = json.asDictionary()["dictionary"].asDictionary();
        // The bad value goes into a single feed and into the first recommended playlist, since an
        // entry can be reached both ways and must be refused in each.
        members["tagsFeed"].asDictionary()[key] = value;
        members["recommendedPlaylistFeeds"].asDictionary()["playlistFeeds"].asArray()[0].asDictionary()[key] = value;
        auto dictionary = OVLFeedDictionary::initWithDictionary(json);
        EXPECT_FALSE(dictionary->tagsFeed());
        // Only the broken playlist is dropped; the one after it stays.
        EXPECT_EQ(names(*dictionary->recommendedFeedEntries()), (std::vector<std::string>{"Comedy"}));
    }
    Value json = dictionaryJson();
    // The key is removed here, whereas the table above sets it to null, which is refused.
    json.asDictionary()["dictionary"].asDictionary()["tagsFeed"].asDictionary().erase("md5");
    EXPECT_TRUE(OVLFeedDictionary::initWithDictionary(json)->tagsFeed());  // no checksum: downloaded every time
}

TEST(FeedDictionary, NamesThatSanitiseAlikeGetFilesOfTheirOwn)
{
    ovl::test::DataTestEnvironment environment;
    // Three of the four names come down to "News" once punctuation is removed. They are spread
    // over single feeds and a playlist, so the names must be kept apart across the whole
    // dictionary and not just within one list.
    Value json = Value::dictionary({{"dictionary", Value::dictionary({
        {"seriesFeed", entryJson("News", "a.json")},
        {"showFeed", entryJson("News!", "b.json")},
        {"recommendedPlaylistFeeds", Value::dictionary({{"collectionId", 1},
             {"playlistFeeds", Value::array({entryJson("N.e.w.s", "c.json"), entryJson("Drama", "d.json")})}})},
    })}});
    auto dictionary = OVLFeedDictionary::initWithDictionary(json);
    // A set drops repeated paths, so two entries sharing a file would leave fewer than four and
    // overwrite each other's downloads.
    std::set<std::filesystem::path> files;
    for (auto& entry : dictionary->feedListEntries()) files.insert(*entry->applicationGroupLocalURL());
    EXPECT_EQ(files.size(), 4u);
    // The first keeps the plain name that the package's copies use.
    EXPECT_EQ(dictionary->seriesFeed()->applicationGroupLocalURL()->filename(), "OVLFeed_News.json");
    // The series feed comes before the show feed in the entry list, so it claims the plain name
    // and the show feed gets the number 2.
    EXPECT_EQ(dictionary->showFeed()->applicationGroupLocalURL()->filename(), "OVLFeed_News.2.json");
    // A name without a rival gets no number, even when its neighbour in the playlist needed one.
    EXPECT_EQ((*dictionary->recommendedFeedEntries())[1]->applicationGroupLocalURL()->filename(), "OVLFeed_Drama.json");
}

TEST(FeedDictionary, UpdateIsRequiredOnlyForAHigherMinimumVersion)
{
    // An empty minimum stands for a dictionary that has no version information.
    struct Case {
        std::optional<std::string> minimum;
        std::string application;
        bool required;
    };
    // Versions are compared part by part as numbers: 2.10 is above 2.9 because 10 is above 9,
    // where a plain text comparison would say the reverse. An extra part counts, so 3.0.1 is above
    // 3.0. Equal versions need no update, and neither does a missing minimum.
    const std::vector<Case> cases = {
        {"3.0.1", "3.0", true}, {"3.0", "3.0.1", false}, {"3.0", "3.0", false}, {"2.10", "2.9", true},
        {"2.9", "2.10", false}, {"2.1.1", "2.1", true}, {std::nullopt, "1.0", false}, {"10", "9.9", true},
    };
    for (const auto& c : cases) {
        Value json = Value::dictionary({{"dictionary", Value::dictionary({})}});
        if (c.minimum)
            json = Value::dictionary({{"dictionary", Value::dictionary({{"versionInfo",
                Value::dictionary({{"minimumVersion", Value::dictionary({{"ios", *c.minimum}})}})}})}});
        auto dictionary = OVLFeedDictionary::initWithDictionary(json);
        EXPECT_EQ(dictionary->requiresApplicationUpdate(c.application), c.required)
            << c.minimum.value_or("none") << " vs " << c.application;
    }
}

TEST(FeedDictionary, EndpointURLs)
{
    ovl::test::DataTestEnvironment environment;
    // The host has to be set after the environment is built, because its constructor replaces the
    // settings. It does not show in the first URLs, as the sample brings base addresses of its
    // own.
    OVLDataSettings::shared().channelWebHost = "http://host.example";
    auto dictionary = OVLFeedDictionary::initWithDictionary(dictionaryJson());
    // The airings base has no slash at its end and gets one before the query. The gallery base
    // already ends in one and gets no second.
    EXPECT_EQ(dictionary->nextAiringsFeedURLForShowID(12),
              "http://feeds.example/airings/?isEnabled=true&numOfAirings=3&showId=12");
    EXPECT_EQ(dictionary->nextAiringsFeedURLForSeriesID(7),
              "http://feeds.example/airings/?isEnabled=true&numOfAirings=3&seriesId=7");
    EXPECT_EQ(dictionary->galleryFeedURLForShowID(5), "http://feeds.example/gallery/?likeType=gal&dimension=568x320&showId=5");
    // IDs of zero or below give no URL, so nothing is requested for a model without a usable ID.
    EXPECT_FALSE(dictionary->nextAiringsFeedURLForShowID(0));
    EXPECT_FALSE(dictionary->galleryFeedURLForShowID(-3));

    // With no gallery address in the dictionary, the URL is built from the configured host
    // instead.
    auto bare = OVLFeedDictionary::initWithDictionary(Value::dictionary({}));
    // The idiom is read when a URL is asked for, so changing it affects a dictionary that already
    // exists. It selects the image dimension, 1024x578 here against 568x320 above, and also the
    // path of the dictionary itself.
    OVLDataSettings::shared().userInterfaceIdiom = OVLUserInterfaceIdiom::Tablet;
    EXPECT_EQ(bare->galleryFeedURLForShowID(5),
              "http://host.example/ov/api/assets/images/?likeType=gal&dimension=1024x578&showId=5");
    EXPECT_EQ(OVLFeedDictionary::remoteURL(), "http://host.example/feeds/ov/mobile/3267/dictionary.json");
    OVLDataSettings::shared().userInterfaceIdiom = OVLUserInterfaceIdiom::Phone;
    EXPECT_EQ(OVLFeedDictionary::remoteURL(), "http://host.example/feeds/ov/mobile/3268/dictionary.json");
}

TEST(FeedListEntry, StateChangesClearTheErrorAndNotify)
{
    auto entry = OVLFeedListEntry::initWithDictionary(entryJson("Shows", "shows.json"));
    EXPECT_EQ(entry->state(), OVLAPIDownloadableStateUnknown);
    EXPECT_EQ(entry->progress()->totalUnitCount(), -1);
    std::vector<foundation::Value> states;
    int errorChanges = 0;
    auto stateObservation = entry->observe("state", foundation::ObservingOptions::New,
                                           [&](const foundation::Change& c) { states.push_back(c.newValue); });
    auto errorObservation = entry->observe("error", foundation::ObservingOptions::New,
                                           [&](const foundation::Change&) { ++errorChanges; });
    // There is no error to clear yet, so this changes the state only and the error observer stays
    // quiet.
    entry->setState(OVLAPIDownloadableStateLoaded);
    entry->setError(foundation::Error::withDescription("test", 1, "failed"));
    entry->setState(OVLAPIDownloadableStateLoaded);  // unchanged: nothing happens, the error stays
    EXPECT_TRUE(entry->error());
    // A real change of state clears the error. Code that reports a failure must therefore set the
    // state first and the error second, or the error is lost.
    entry->setState(OVLAPIDownloadableStateFailure);
    EXPECT_FALSE(entry->error());
    entry->setError(foundation::Error::withDescription("test", 2, "again"));
    EXPECT_TRUE(entry->error());
    // The values are the numbers of the loaded and failure states. The repeated loaded state adds
    // no third one.
    EXPECT_EQ(states, (std::vector<foundation::Value>{4, 5}));
    // The three changes are the first error set, its clearing by the failure state, and the second
    // error set.
    EXPECT_EQ(errorChanges, 3);
}

TEST(FeedListEntry, KeysAndStateTexts)
{
    EXPECT_EQ(OVLFeedListEntry::userDefaultsKeyPrefixWithParentName(""), "OVLFeed");
    // An empty parent name and a default one give the same key, so feeds outside a collection have
    // one form of key however the caller says so.
    EXPECT_EQ(OVLFeedListEntry::userDefaultsKeyWithParentName("", "P", "MD5"),
              OVLFeedListEntry::userDefaultsKeyWithParentName({}, "P", "MD5"));
    EXPECT_EQ(OVLFeedListEntry::userDefaultsKeyWithParentName("Recommended", "P", "MD5"), "OVLFeed_Recommended_P-MD5");
    // The position in the list is the state's number, so inserting a state in the middle would
    // shift the texts after it.
    const std::vector<std::string> texts = {"Unknown", "Needs Update", "Updating", "Post Processing", "Loaded",
                                            "Failure", "Unknown"};
    for (std::uint32_t state = 0; state < texts.size(); ++state) EXPECT_EQ(ovl_stringForState(state), texts[state]);
    // A number beyond the known states gets the fallback text.
    EXPECT_EQ(ovl_stringForState(99), "Unknown");
    // An entry is still built from an empty dictionary. What is missing is reported by the
    // integrity check, which callers have to ask for.
    auto empty = OVLFeedListEntry::initWithDictionary(Value::dictionary({}));
    EXPECT_FALSE(empty->passesRequiredAttributeIntegrityCheck());
}

TEST(PlaylistCollection, BuildsEntriesFromItsPlaylists)
{
    // The text between the two playlists is no object and is skipped, the order of the others is
    // kept, and the collection still passes its integrity check.
    auto collection = OVLObjectModel::initWithDictionary<OVLPlaylistCollectionModel>(Value::dictionary(
        {{"collectionId", 4}, {"title", "Picks"},
         {"playlists", Value::array({entryJson("A", "a.json"), "junk", entryJson("B", "b.json")})}}));
    EXPECT_EQ(collection->collectionID(), 4u);
    ASSERT_TRUE(collection->playlistFeedListEntries());
    EXPECT_EQ(names(*collection->playlistFeedListEntries()), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(collection->passesRequiredAttributeIntegrityCheck());
}

}  // namespace
