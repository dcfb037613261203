/*
 * Feeds the data store broken copies of the demo catalogue's feeds and checks that it refuses them
 * whole or skips the unreadable records, without losing the models it has. A test first syncs with
 * a local channel service to get good stored copies. It then either rewrites a stored file and
 * loads it directly, or has the service send a broken body and syncs again. Counts of models show
 * that nothing was lost, and a full text of their properties shows that a new store over the same
 * files answers the same. The expected rule is that a fault in a feed's structure or in a checked
 * identifier refuses the feed, while mistyped records are skipped as long as one can still be
 * read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

#include "services/data/data_integrity_reporter.h"
#include "services/data/data_store.h"
#include "services/data/feed_validation.h"
#include "services/data/user_data_provider.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/url.h"
#include "platform/foundation/json.h"
#include "platform/foundation/user_defaults.h"
#include "tests/services/data/data_test_environment.h"
#include "tests/services/data/lasting_slots.h"
#include "tools/channel-service/channel_service_process.h"

namespace {

using namespace ovl;
using foundation::Value;

// What the store shows, counted, to see that a refused feed changed nothing.
struct Catalogue {
    std::size_t videos, shows, series, featured, recommended, timeslots, artifacts, tags, featuredShows, playlists;
    // Equal counts do not prove equal models: one video exchanged for another goes unnoticed.
    // Tests that need more compare answersOf() or the model objects.
    bool operator==(const Catalogue&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Catalogue& c)
{
    return out << c.videos << " videos, " << c.shows << " shows, " << c.series << " series, " << c.featured
               << " featured videos, " << c.recommended << " recommended playlists, " << c.timeslots << " time slots, "
               << c.artifacts << " artifacts, " << c.tags << " tags, " << c.featuredShows << " featured shows, "
               << c.playlists << " playlists";
}

// The braces matter as well as the order: a braced list is evaluated from left to right, while the
// arguments of an ordinary call may be evaluated in any order.
Catalogue catalogueOf(OVLDataStore& store)
{
    // In this order: the playlist getters load what the plain index shows.
    return {store.allVideoModels().size(),
            store.allShowModels().size(),
            store.allSeriesModels().size(),
            store.featuredPlaylistVideoModels().size() + store.mostPopularPlaylistVideoModels().size() +
                store.fullEpisodePlaylistVideoModels().size(),
            store.orderedRecommendedPlaylistModels().size(),
            store.allScheduleTimeslotModels().size(),
            store.artifactModels().size(),
            store.alphabeticallySortedTags().size(),
            store.featuredShowAndSeriesModels().size(),
            store.allPlaylistModels().size()};
}

// Every property of a model, derived ones included (objects it points to
// are left out: their addresses differ between stores).
std::string propertiesOf(const foundation::Object& model)
{
    foundation::Dictionary properties;
    for (const auto& property : model.classInfo().properties()) {
        // A property without a getter cannot be read here and is left out.
        if (!property.get) continue;
        Value value = property.get(model);
        if (!value.isObject()) properties.emplace(property.name, std::move(value));
    }
    // Written as JSON so that two stores can be compared as text and a failed comparison shows
    // which property differs.
    return foundation::writeJson(Value(std::move(properties)));
}

// Every model the store answers with, property by property, to see that a
// relaunch over the stored copies gives exactly what the session had.
std::string answersOf(OVLDataStore& store)
{
    // One line for each model and tag, in the order the store gives them, so a changed order
    // counts as a difference too.
    std::string all;
    auto add = [&](const auto& models) {
        for (const auto& model : models) all += propertiesOf(*model) + "\n";
    };
    add(store.allVideoModels());
    add(store.allShowModels());
    add(store.allSeriesModels());
    catalogueOf(store);  // so that every playlist is loaded
    add(store.allPlaylistModels());
    add(test::lastingSlotsOf(store));
    add(store.artifactModels());
    for (const auto& tag : store.alphabeticallySortedTags()) all += tag + "\n";
    return all;
}

// One way to break a good feed: the JSON it starts from is the demo
// catalogue's own copy of that feed.
struct Breakage {
    std::string name;
    std::function<void(Value& feed)> apply;
    // The error code the load has to fail with; a breakage that expects another one names it.
    std::int64_t code = OVLDataStore::kMalformedFeedError;
};

// Follows the keys from the top and returns a pointer into `json` itself, so writing through it
// changes the feed in place. With {"playlist", "videos"} it goes to the playlist object and then
// to its list; with an empty path it stays at the top. What it passes on the way has to be an
// object, and the pointer is good only until something above it is replaced.
Value* memberAt(Value& json, const std::vector<const char*>& path)
{
    Value* value = &json;
    for (const char* key : path) value = &value->asDictionary()[key];
    return value;
}

// Breakages of the list at `path` and of the identifier `idKey` of its
// first object (none for a list whose objects carry no identifier).
std::vector<Breakage> breakagesOf(std::vector<const char*> path, const char* idKey)
{
    // Splits the path for the breakage that removes the list: {"playlist", "videos"} gives the
    // parent {"playlist"} and the key "videos", and {"videos"} gives an empty parent, which is the
    // top level. The path must hold at least one key.
    std::vector<const char*> parent(path.begin(), path.end() - 1);
    const char* last = path.back();
    // The functions run after this one has returned, so they capture copies of the path. The keys
    // are pointers to literals, which last as long as the program. An array at the top fails with
    // a code of its own, unlike the breakages of the list.
    std::vector<Breakage> all{
        {"top level an array", [](Value& f) { f = Value::array({f}); }, 3840},
        {"list missing", [=](Value& f) { memberAt(f, parent)->asDictionary().erase(last); }},
        {"list null", [=](Value& f) { *memberAt(f, path) = Value(); }},
        {"list a text", [=](Value& f) { *memberAt(f, path) = "none"; }},
        {"list an object", [=](Value& f) { *memberAt(f, path) = Value::dictionary({{"id", 1}}); }},
    };
    if (!idKey) return all;
    // Values that a lenient reader would turn into some number: 1.5 cut to 1, a flag taken as 1,
    // "12abc" read as 12. Put into the first object alone, each has to refuse the whole feed. The
    // list must not be empty. With the missing identifier this makes twelve breakages for a list
    // with identifiers and five for one without.
    const std::pair<const char*, Value> identifiers[] = {
        {"above 32 bits", Value(std::int64_t{4294967296})},
        {"a fraction", Value(1.5)},
        {"a flag", Value(true)},
        {"a word", Value("twelve")},
        {"trailing letters", Value("12abc")},
        {"null", Value()},
    };
    for (const auto& [what, identifier] : identifiers)
        all.push_back({std::string("identifier ") + what, [=, id = identifier](Value& f) {
                           memberAt(f, path)->asArray().front().asDictionary()[idKey] = id;
                       }});
    all.push_back({"identifier missing",
                   [=](Value& f) { memberAt(f, path)->asArray().front().asDictionary().erase(idKey); }});
    return all;
}

class BrokenFeedTest : public ::testing::Test {
protected:
    BrokenFeedTest()
    {
        // The address of the local service has to be in the settings before the store and its
        // synchronizer are put to work.
        OVLDataSettings::shared().channelWebHost = service.baseURL();
        store = makeStore();
        foundation::ApplicationLifecycle::shared().moveTo(foundation::ApplicationState::Active);
    }
    // The lifecycle is shared by the whole process, so the active state must not reach the next
    // test.
    ~BrokenFeedTest() override { foundation::ApplicationLifecycle::shared().reset(); }

    // Each call builds a new synchronizer and user data provider too, so a second store gets
    // nothing from the first one's memory. That is how the tests stand in for a relaunch over the
    // same files and defaults.
    std::shared_ptr<OVLDataStore> makeStore()
    {
        return OVLDataStore::create(OVLDataAPISynchronizer::create(), OVLUserDataProvider::init());
    }

    // Updates the feeds and waits until the handler has run and no download is left, because the
    // tests read the stored files right afterwards. The result is the handler's flag. It can be
    // true although a single feed was refused, so a test that cares about one feed has to look at
    // its entry's state.
    bool sync(OVLDataStore& s)
    {
        bool completed = false, success = false;
        s.synchronizer()->updateAllFeedDataWithFeedDictionaryCompletionHandler(
            [&](bool ok, const std::optional<foundation::Error>&) {
                completed = true;
                success = ok;
            });
        EXPECT_TRUE(test::runUntil([&] { return completed && s.synchronizer()->downloadingFeedsDictionary().empty(); }));
        return success;
    }

    // A file that is not JSON is recorded as a failure and gives a null value, which the callers
    // cannot take apart any further.
    static Value parsed(const std::filesystem::path& file)
    {
        auto json = foundation::parseJson(test::readFile(file));
        EXPECT_TRUE(json) << file;
        return json ? *json.value : Value();
    }

    // The members are destroyed in reverse order: the store goes while the service and the
    // environment it works with are still there.
    test::DataTestEnvironment environment;
    channel_service::ChannelServiceProcess service;
    std::shared_ptr<OVLDataStore> store;
};

}  // namespace

TEST(FeedIdentifiers, OnlyWholeIntegersInRangeCanBeRead)
{
    // Text and whole floating-point numbers count as integers, so "12" and 12.0 both give 12. The
    // range ends at 2147483647; one more is refused, as a number and as text. A leading space, an
    // empty text and a flag are refused and not read as 12, 0 or 1.
    EXPECT_EQ(readableIdentifier(Value(12)), 12);
    EXPECT_EQ(readableIdentifier(Value("12")), 12);
    EXPECT_EQ(readableIdentifier(Value(12.0)), 12);
    EXPECT_EQ(readableIdentifier(Value("-3")), -3);
    EXPECT_EQ(readableIdentifier(Value(std::int64_t{2147483647})), 2147483647);
    for (const Value& unreadable : {Value(std::int64_t{2147483648}), Value("2147483648"), Value(12.5), Value("12abc"),
                                    Value(""), Value(" 12"), Value(true), Value(), Value(1e300)})
        EXPECT_FALSE(readableIdentifier(unreadable)) << unreadable.description();
}

// Every loader against a corpus of broken copies of its own demo feed: each
// one fails with the malformed-feed error and the catalogue stays whole.
TEST_F(BrokenFeedTest, EveryLoaderRefusesABrokenFeedAndKeepsItsModels)
{
    ASSERT_TRUE(sync(*store));
    const Catalogue whole = catalogueOf(*store);
    // An empty catalogue would survive every breakage, and the comparisons below would show
    // nothing.
    ASSERT_GT(whole.videos, 0u);
    ASSERT_GT(whole.timeslots, 0u);
    auto dictionary = store->synchronizer()->feedDictionary();
    // The feeds with the path of their list and the key of its identifiers. The airings are given
    // without a key, so the schedule gets the breakages of the list itself and none of an
    // identifier.
    const std::pair<std::shared_ptr<OVLFeedListEntry>, std::vector<Breakage>> corpus[] = {
        {dictionary->videoFeed(), breakagesOf({"videos"}, "id")},
        {dictionary->seriesFeed(), breakagesOf({"series"}, "id")},
        {dictionary->showFeed(), breakagesOf({"show"}, "id")},
        {dictionary->episodeFeed(), breakagesOf({"episode"}, "id")},
        {dictionary->featuredVideosFeed(), breakagesOf({"playlist", "videos"}, "id")},
        {dictionary->mostPopularFeed(), breakagesOf({"playlist", "videos"}, "id")},
        {dictionary->tagsFeed(), breakagesOf({"tags"}, "id")},
        {dictionary->scheduleFeed(), breakagesOf({"airingList", "airing"}, nullptr)},
        {dictionary->artifactsFeed(), breakagesOf({"promotion"}, "promotionId")},
        {dictionary->featuredShowsAndSeriesFeed(), breakagesOf({"promotion"}, "promotionId")},
    };
    for (const auto& [entry, breakages] : corpus) {
        const auto file = *entry->applicationGroupLocalURL();
        // The exact text is kept so that the file can be put back byte for byte after each
        // breakage.
        const std::string good = test::readFile(file);
        std::vector<Breakage> all = breakages;
        // These two feeds wrap their list in a playlist object with an identifier of its own,
        // which can be missing or unreadable as well.
        if (entry == dictionary->featuredVideosFeed() || entry == dictionary->mostPopularFeed()) {
            all.push_back({"playlist missing", [](Value& f) { f.asDictionary().erase("playlist"); }});
            all.push_back({"playlist identifier a word", [](Value& f) { *memberAt(f, {"playlist", "playlistId"}) = "x"; }});
        }
        if (entry == dictionary->seriesFeed() || entry == dictionary->showFeed()) {
            const char* list = entry == dictionary->seriesFeed() ? "series" : "show";
            // Breaks a nested identifier: goes to the first show or series that has videos and
            // changes the first of them. The return leaves after that one change, as some elements
            // may have no videos.
            all.push_back({"a video identifier of an element a word", [list](Value& f) {
                               for (auto& element : memberAt(f, {list})->asArray()) {
                                   Value& videos = *memberAt(element, {"videos"});
                                   if (videos.getArray() && !videos.asArray().empty())
                                       return void(videos.asArray().front().asDictionary()["id"] = "one");
                               }
                           }});
        }
        for (const auto& breakage : all) {
            SCOPED_TRACE(entry->name().value_or("") + ": " + breakage.name);
            Value broken = parsed(file);
            breakage.apply(broken);
            // Replaces the stored copy and loads it through the entry, without the service or its
            // checksums having a part in it.
            test::writeFile(file, foundation::writeJson(broken));
            foundation::Error error;
            EXPECT_FALSE(store->loadDataForFeedListEntry(entry, &error));
            EXPECT_EQ(error.code(), breakage.code) << error.description();
            // Put back before the counts are taken, since the playlist getters may load from the
            // stored files. With the broken copy still there, the count could show its effect
            // instead of that of the refused load.
            test::writeFile(file, good);
            EXPECT_EQ(catalogueOf(*store), whole);
        }
    }
}

TEST_F(BrokenFeedTest, ElementsThatAreNotObjectsAreSkippedAndReported)
{
    ASSERT_TRUE(sync(*store));
    const Catalogue whole = catalogueOf(*store);
    auto entry = store->synchronizer()->feedDictionary()->videoFeed();
    const auto file = *entry->applicationGroupLocalURL();
    Value feed = parsed(file);
    // A number and a text among the video objects. They have no identifier to check, yet the load
    // has to succeed, unlike one with an object whose identifier is unreadable.
    memberAt(feed, {"videos"})->asArray().push_back(7);
    memberAt(feed, {"videos"})->asArray().push_back("video");
    test::writeFile(file, foundation::writeJson(feed));
    // The reporter is shared and may hold issues from the sync, so it is emptied to count those of
    // this load.
    OVLDataIntegrityReporter::sharedReporter().clearAllIssues();
    foundation::Error error;
    EXPECT_TRUE(store->loadDataForFeedListEntry(entry, &error)) << error.description();
    EXPECT_EQ(catalogueOf(*store), whole);
    int skipped = 0;
    // Counts the issues that name this feed; two are expected, one for each of the added elements.
    for (const auto& issue : OVLDataIntegrityReporter::sharedReporter().allReportedIssues())
        if (issue->summary().find("Orvandelyte Video List") != std::string::npos) ++skipped;
    EXPECT_EQ(skipped, 2);
}

// Through the synchroniser: a videos feed without its list keeps the good
// copy, its checksum and every model, also for a store started afresh.
TEST_F(BrokenFeedTest, ABrokenVideoFeedFromTheServiceLeavesTheCatalogueWholeAcrossARestart)
{
    ASSERT_TRUE(sync(*store));
    const Catalogue whole = catalogueOf(*store);
    auto entry = store->synchronizer()->feedDictionary()->videoFeed();
    const std::string good = test::readFile(*entry->applicationGroupLocalURL());
    // The checksum belongs to the good copy. If the broken feed's checksum were stored beside the
    // kept file, the two would no longer describe the same content.
    const auto checksum = foundation::UserDefaults::standard().stringForKey(entry->feedChecksumUserDefaultsKey());
    service.control(Value::dictionary(
        {{"action", "setFeedBody"}, {"feed", "/feeds/ov/mobile/feeds/videos.json"}, {"body", "{\"videos\": null}"}}));
    // The sync as a whole still succeeds; the refusal shows in the entry's state. The entry is
    // fetched again afterwards because the sync may have put a new feed dictionary in place.
    ASSERT_TRUE(sync(*store));
    entry = store->synchronizer()->feedDictionary()->videoFeed();
    EXPECT_EQ(entry->state(), OVLAPIDownloadableStateFailure);
    EXPECT_EQ(test::readFile(*entry->applicationGroupLocalURL()), good);
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(entry->feedChecksumUserDefaultsKey()), checksum);
    EXPECT_EQ(catalogueOf(*store), whole);

    // A relaunch while the service still serves the broken feed.
    store.reset();
    // The new store has the kept file to start from and meets the broken feed again, so its counts
    // show that the refusal holds without any models in memory to fall back on.
    auto relaunched = makeStore();
    ASSERT_TRUE(sync(*relaunched));
    EXPECT_EQ(catalogueOf(*relaunched), whole);
}

namespace {

// Texts given as objects and lists given as texts in the records of a feed's
// list, all but the identifier `idKey` left as they were (only the first
// record when `firstOnly`).
void mistypeRecords(Value& feed, const std::vector<const char*>& list, const char* idKey, bool firstOnly)
{
    for (auto& record : memberAt(feed, list)->asArray()) {
        // For example, {"id": 5, "title": "A", "tags": ["x"], "duration": 30} becomes {"id": 5,
        // "title": {"text": "A"}, "tags": "1, 2", "duration": 30}. Numbers, flags, nulls and
        // objects stay. The identifier stays readable, as otherwise the feed would be refused for
        // that and the skipping of records would not be tested.
        for (auto& [key, member] : record.asDictionary()) {
            if (key == idKey) continue;
            if (member.isString()) member = Value::dictionary({{"text", member}});
            else if (member.isArray()) member = "1, 2";
        }
        if (firstOnly) return;
    }
}

// A number that does not fit its field for `key` in the records of a feed's
// list.
void oversizeNumbers(Value& feed, const std::vector<const char*>& list, const char* key, const Value& number,
                     bool firstOnly)
{
    for (auto& record : memberAt(feed, list)->asArray()) {
        // Sets the member whether or not the record had it, so records that lack it are broken as
        // well.
        record.asDictionary()[key] = number;
        if (firstOnly) return;
    }
}

// True if some reported issue begins with the words for a skipped record. It does not say which
// feed or load it came from, so the issues have to be cleared before the step being checked.
bool recordSkipReported()
{
    for (const auto& issue : OVLDataIntegrityReporter::sharedReporter().allReportedIssues())
        if (issue->summary().starts_with("Skips record")) return true;
    return false;
}

// A case names its feed by path and not by entry, since the store is replaced between cases and an
// entry of the old one would no longer do.
struct Mistyping {
    std::string feedPath;  // the feed's path on the channel service
    std::string name;
    std::function<void(Value&)> apply;
    bool refused;  // else the feed loads with its broken records skipped
};

}  // namespace

// Through the synchroniser: a feed whose records cannot be read as their
// types is refused (previous copy and checksum kept) when none survives, and
// loads without those records otherwise; either way a relaunch over the
// stored copies answers exactly what the session did.
TEST_F(BrokenFeedTest, MistypedRecordsAreSkippedAndAFeedWithNoneReadableIsRefusedAcrossARestart)
{
    OVLDataIntegrityReporter::sharedReporter().clearAllIssues();
    ASSERT_TRUE(sync(*store));
    // Loads the playlists too, so the check below covers their records as well as those read
    // during the sync.
    catalogueOf(*store);
    EXPECT_FALSE(recordSkipReported()) << "the demo catalogue's feeds are well typed";
    auto dictionary = store->synchronizer()->feedDictionary();
    using Entry = std::shared_ptr<OVLFeedListEntry>;
    const std::pair<Entry, std::pair<std::vector<const char*>, const char*>> feeds[] = {
        {dictionary->videoFeed(), {{"videos"}, "id"}},        {dictionary->seriesFeed(), {{"series"}, "id"}},
        {dictionary->showFeed(), {{"show"}, "id"}},           {dictionary->episodeFeed(), {{"episode"}, "id"}},
        {dictionary->tagsFeed(), {{"tags"}, "id"}},           {dictionary->artifactsFeed(), {{"promotion"}, "promotionId"}},
    };
    std::vector<Mistyping> table;
    // Two cases for each of the six feeds: with every record mistyped none can be read and the
    // feed is refused; with the first one mistyped the others load.
    for (const auto& [entry, list] : feeds) {
        const std::string path = foundation::Url::parse(entry->remoteURL())->path();
        const auto& [members, idKey] = list;
        table.push_back({path, entry->name().value_or("") + ": every record mistyped",
                         [members, idKey](Value& f) { mistypeRecords(f, members, idKey, false); }, true});
        table.push_back({path, entry->name().value_or("") + ": the first record mistyped",
                         [members, idKey](Value& f) { mistypeRecords(f, members, idKey, true); }, false});
    }
    const std::string schedule = foundation::Url::parse(dictionary->scheduleFeed()->remoteURL())->path();
    table.push_back({schedule, "schedule: identifiers beyond 64 bits",
                     [](Value& f) { oversizeNumbers(f, {"airingList", "airing"}, "id", Value(1e30), false); }, true});
    table.push_back({schedule, "schedule: the first identifier beyond 64 bits",
                     [](Value& f) { oversizeNumbers(f, {"airingList", "airing"}, "id", Value(1e30), true); }, false});
    const std::string videos = foundation::Url::parse(dictionary->videoFeed()->remoteURL())->path();
    // The value is 1099511627776, which fits into 64 bits but not into the field, so the JSON
    // reads without trouble and it is the record's own check that has to catch it.
    table.push_back({videos, "videos: a series identifier beyond 32 bits in the first record",
                     [](Value& f) { oversizeNumbers(f, {"videos"}, "seriesId", Value(std::int64_t{1} << 40), true); },
                     false});

    for (const auto& mistyping : table) {
        SCOPED_TRACE(mistyping.name);
        // Finds the entry in the dictionary the store has now, comparing the path without the
        // host. It gives null if none matches, which the assertion below catches before the entry
        // is used.
        auto entryOf = [&](OVLDataStore& s) {
            for (const auto& entry : s.synchronizer()->feedDictionary()->feedListEntries())
                if (foundation::Url::parse(entry->remoteURL())->path() == mistyping.feedPath) return entry;
            return Entry();
        };
        auto entry = entryOf(*store);
        ASSERT_TRUE(entry);
        const auto file = *entry->applicationGroupLocalURL();
        // The text, the checksum and the counts are taken before the service is changed, as they
        // describe the state a refused feed has to leave behind.
        const std::string good = test::readFile(file);
        const auto checksum = foundation::UserDefaults::standard().stringForKey(entry->feedChecksumUserDefaultsKey());
        const Catalogue whole = catalogueOf(*store);
        Value broken = parsed(file);
        mistyping.apply(broken);
        service.control(Value::dictionary(
            {{"action", "setFeedBody"}, {"feed", mistyping.feedPath}, {"body", foundation::writeJson(broken)}}));
        OVLDataIntegrityReporter::sharedReporter().clearAllIssues();
        sync(*store);
        entry = entryOf(*store);
        // Expected in both outcomes: a feed refused because no record survived reports its skipped
        // records too.
        EXPECT_TRUE(recordSkipReported());
        if (mistyping.refused) {
            EXPECT_EQ(entry->state(), OVLAPIDownloadableStateFailure);
            EXPECT_EQ(test::readFile(file), good);
            EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(entry->feedChecksumUserDefaultsKey()), checksum);
            EXPECT_EQ(catalogueOf(*store), whole);
        } else {
            EXPECT_NE(entry->state(), OVLAPIDownloadableStateFailure);
            // A feed that loads in part counts as accepted, so its new copy replaces the stored
            // one, broken record included. The relaunch below therefore has to skip the same
            // record again.
            EXPECT_NE(test::readFile(file), good);
        }
        // Taken from the session before the store is dropped. It holds the property values and not
        // just the counts, so a member read differently after the relaunch shows.
        const std::string answers = answersOf(*store);
        ASSERT_FALSE(answers.empty());

        // A relaunch: a new store over the same files, the service still
        // serving the mistyped feed.
        store.reset();
        store = makeStore();
        ASSERT_TRUE(sync(*store));
        EXPECT_EQ(answersOf(*store), answers);

        // A null body makes the service send its own feed again. The assertions end the test if
        // the good copy does not come back, because the following cases take it as their starting
        // point.
        service.control(Value::dictionary({{"action", "setFeedBody"}, {"feed", mistyping.feedPath}, {"body", nullptr}}));
        ASSERT_TRUE(sync(*store));
        ASSERT_EQ(test::readFile(file), good);
    }
}

// A feed dictionary with an entry or number that cannot be read as its type
// is refused, and the one in use stays.
TEST_F(BrokenFeedTest, AMistypedFeedDictionaryIsRefusedAndTheOneInUseStays)
{
    auto entry = [](const char* name) {
        return Value::dictionary({{"name", name}, {"url", "http://127.0.0.1:1/feed.json"}, {"md5", "0"}});
    };
    // Builds a new dictionary on each call, so a change made for one case does not carry over into
    // the next.
    auto good = [&] {
        return Value::dictionary(
            {{"dictionary",
              Value::dictionary({{"videoFeed", entry("Orvandelyte Video List")},
                                 {"tagsFeed", entry("Orvandelyte Tags")},
                                 {"versionInfo", Value::dictionary({{"minimumVersion", Value::dictionary({{"ios", "1.0"}})}})},
                                 {"recommendedPlaylistFeeds",
                                  Value::dictionary({{"collectionId", 3},
                                                     {"playlistFeeds", Value::array({entry("Recommended One")})}})}})}});
    };
    auto synchronizer = store->synchronizer();
    std::optional<foundation::Error> error;
    // The unchanged dictionary has to load, otherwise the refusals below could have a cause other
    // than the one change made in each case.
    ASSERT_TRUE(synchronizer->loadFeedDictionaryWithJSONObject(good(), &error));
    const auto inUse = synchronizer->feedDictionary();
    ASSERT_EQ(inUse->recommendedFeedCollectionID(), 3);

    // The faults lie at different depths: in an entry, in the entry as a whole, in the version
    // information and in the list of recommended feeds. The last two collection identifiers differ
    // in size, 1e30 being too large for 64 bits and 1099511627776 just for 32, and both refuse the
    // dictionary.
    const std::pair<const char*, std::function<void(Value&)>> mistypings[] = {
        {"an entry's name an object", [](Value& d) { *memberAt(d, {"dictionary", "tagsFeed", "name"}) = Value::dictionary({}); }},
        {"an entry's url a list", [](Value& d) { *memberAt(d, {"dictionary", "videoFeed", "url"}) = Value::array({"x"}); }},
        {"an entry a text", [](Value& d) { *memberAt(d, {"dictionary", "tagsFeed"}) = "tags"; }},
        {"a version an object", [](Value& d) { *memberAt(d, {"dictionary", "versionInfo", "minimumVersion", "ios"}) = Value::dictionary({}); }},
        {"a collection identifier beyond 64 bits", [](Value& d) { *memberAt(d, {"dictionary", "recommendedPlaylistFeeds", "collectionId"}) = 1e30; }},
        {"a collection identifier beyond 32 bits",
         [](Value& d) { *memberAt(d, {"dictionary", "recommendedPlaylistFeeds", "collectionId"}) = std::int64_t{1} << 40; }},
        {"a recommended entry's url a number",
         [](Value& d) { memberAt(d, {"dictionary", "recommendedPlaylistFeeds", "playlistFeeds"})->asArray()[0].asDictionary()["url"] = 7; }},
    };
    for (const auto& [what, apply] : mistypings) {
        SCOPED_TRACE(what);
        Value mistyped = good();
        apply(mistyped);
        error.reset();
        OVLDataIntegrityReporter::sharedReporter().clearAllIssues();
        EXPECT_FALSE(synchronizer->loadFeedDictionaryWithJSONObject(mistyped, &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), OVLDataAPISynchronizer::kDictionaryUnreadableError) << error->description();
        // Compares the pointers: the very same object has to be in use, not one rebuilt with equal
        // content.
        EXPECT_EQ(synchronizer->feedDictionary(), inUse);
        EXPECT_FALSE(OVLDataIntegrityReporter::sharedReporter().allReportedIssues().empty());
    }
}

// A schedule read after all its airings are over is a good feed: its records
// are read, though none of them is current any longer.
TEST_F(BrokenFeedTest, AScheduleWhoseAiringsAreAllOverStillLoads)
{
    ASSERT_TRUE(sync(*store));
    auto entry = store->synchronizer()->feedDictionary()->scheduleFeed();
    const auto file = *entry->applicationGroupLocalURL();
    Value feed = parsed(file);
    auto& airings = memberAt(feed, {"airingList", "airing"})->asArray();
    ASSERT_FALSE(airings.empty());
    // A date in 2001 puts the airings in the past while the records themselves stay readable. The
    // load has to succeed with no time slots left, so an empty result must not be taken for a feed
    // in which no record could be read.
    for (auto& airing : airings) *memberAt(airing, {"dateTime", "date"}) = "20010101120000-0500";
    test::writeFile(file, foundation::writeJson(feed));
    foundation::Error error;
    EXPECT_TRUE(store->loadDataForFeedListEntry(entry, &error)) << error.description();
    EXPECT_TRUE(store->allScheduleTimeslotModels().empty());
}

// A videos feed that simdjson refuses (an integer beyond 64 bits) is read
// whole by the exact reader and follows the same rule: the record carrying
// the number is skipped and reported, every other record loads as before.
TEST_F(BrokenFeedTest, AFeedOnlyTheExactReaderReadsLoadsAsTheSameRecords)
{
    ASSERT_TRUE(sync(*store));
    const Catalogue whole = catalogueOf(*store);
    const std::string answers = answersOf(*store);
    auto entry = store->synchronizer()->feedDictionary()->videoFeed();
    const auto file = *entry->applicationGroupLocalURL();
    Value feed = parsed(file);
    auto& videos = memberAt(feed, {"videos"})->asArray();
    Value extra = videos.front();
    // The copied record gets an identifier of its own. Loaded by mistake it would show as one more
    // video, and not hide by taking the place of the one it was copied from.
    extra.asDictionary()["id"] = 987654321;
    extra.asDictionary()["seriesId"] = "HUGE";
    videos.push_back(extra);
    std::string text = foundation::writeJson(feed);
    // The placeholder is needed because the number is too large to go into the feed as an integer
    // value. The six characters replaced are the four letters and their quotes, so the file holds
    // a bare number of thirty digits and not a text.
    text.replace(text.find("\"HUGE\""), 6, "123456789012345678901234567890");
    test::writeFile(file, text);
    OVLDataIntegrityReporter::sharedReporter().clearAllIssues();
    foundation::Error error;
    EXPECT_TRUE(store->loadDataForFeedListEntry(entry, &error)) << error.description();
    EXPECT_TRUE(recordSkipReported());
    EXPECT_EQ(catalogueOf(*store), whole);
    // Equal text shows that the other records read the same by either reader, down to their single
    // properties.
    EXPECT_EQ(answersOf(*store), answers);
}

namespace {

// The models a store holds by identifier, to see that a reload keeps them.
// Held, so that a model replaced by a new object cannot hand its address on.
std::map<std::string, std::shared_ptr<const foundation::Object>> modelsOf(OVLDataStore& store)
{
    // The kind is part of the key because a video and a show may have the same number. Playlists
    // appear here once they are loaded, so callers that want them call catalogueOf() or
    // answersOf() first.
    std::map<std::string, std::shared_ptr<const foundation::Object>> models;
    for (const auto& video : store.allVideoModels()) models["video " + std::to_string(video->videoID())] = video;
    for (const auto& show : store.allShowModels()) models["show " + std::to_string(show->showID())] = show;
    for (const auto& series : store.allSeriesModels()) models["series " + std::to_string(series->seriesID())] = series;
    for (const auto& playlist : store.allPlaylistModels())
        models["playlist " + std::to_string(playlist->playlistID())] = playlist;
    return models;
}

// Removes `member` from the object at `path`, or from every object of the
// list there.
void dropMember(Value& feed, const std::vector<const char*>& path, const char* member)
{
    // Serves both shapes in the table below: {"playlist"} leads to an object, which loses the
    // member itself, and {"videos"} to a list, whose records lose it one by one. A record without
    // the member stays as it is.
    Value& target = *memberAt(feed, path);
    if (target.isDictionary()) target.asDictionary().erase(member);
    else
        for (auto& record : target.asArray()) record.asDictionary().erase(member);
}

}  // namespace

// A new copy of a feed whose records lack a member the previous copy had:
// the session's models hold the new copy's values only (the member's
// property back at its default), as a relaunch reading the stored copy has
// them, and stay the same objects.
TEST_F(BrokenFeedTest, ANewCopyLackingAMemberGivesWhatARelaunchReadsFromIt)
{
    ASSERT_TRUE(sync(*store));
    // Loads the playlists, so that their models exist before the first new copy arrives and can be
    // compared as objects.
    catalogueOf(*store);
    auto dictionary = store->synchronizer()->feedDictionary();
    using Entry = std::shared_ptr<OVLFeedListEntry>;
    // The feed, the path to the object or list, and the member taken away. The rows cover lists,
    // texts and numbers, since each kind of property has its own default to fall back to.
    const std::tuple<Entry, std::vector<const char*>, const char*> table[] = {
        {dictionary->videoFeed(), {"videos"}, "tags"},
        {dictionary->videoFeed(), {"videos"}, "seriesId"},
        {dictionary->videoFeed(), {"videos"}, "duration"},
        {dictionary->videoFeed(), {"videos"}, "imageBasePath"},
        {dictionary->seriesFeed(), {"series"}, "episodeIdList"},
        {dictionary->seriesFeed(), {"series"}, "presentationTitle"},
        {dictionary->showFeed(), {"show"}, "tagList"},
        {dictionary->showFeed(), {"show"}, "partnerProductList"},
        {dictionary->showFeed(), {"show"}, "category"},
        {dictionary->episodeFeed(), {"episode"}, "seasonNumber"},
        {dictionary->episodeFeed(), {"episode"}, "seriesTitle"},
        {dictionary->featuredVideosFeed(), {"playlist"}, "playlistTitle"},
        {dictionary->mostPopularFeed(), {"playlist"}, "playlistTitle"},
        {dictionary->tagsFeed(), {"tags"}, "value"},
        {dictionary->artifactsFeed(), {"promotion"}, "name"},
        {dictionary->scheduleFeed(), {"airingList", "airing"}, "minutes"},
    };
    for (const auto& [original, path, member] : table) {
        const std::string feedPath = foundation::Url::parse(original->remoteURL())->path();
        SCOPED_TRACE(original->name().value_or("") + " without \"" + member + "\"");
        auto entryOf = [&](OVLDataStore& s) {
            for (const auto& entry : s.synchronizer()->feedDictionary()->feedListEntries())
                if (foundation::Url::parse(entry->remoteURL())->path() == feedPath) return entry;
            return Entry();
        };
        auto entry = entryOf(*store);
        ASSERT_TRUE(entry);
        const auto file = *entry->applicationGroupLocalURL();
        const std::string before = answersOf(*store);
        // Keeps the old models alive through the whole case, which is what makes comparing their
        // addresses meaningful.
        const auto models = modelsOf(*store);
        Value lacking = parsed(file);
        dropMember(lacking, path, member);
        service.control(Value::dictionary(
            {{"action", "setFeedBody"}, {"feed", feedPath}, {"body", foundation::writeJson(lacking)}}));
        ASSERT_TRUE(sync(*store));
        EXPECT_NE(entryOf(*store)->state(), OVLAPIDownloadableStateFailure);
        const std::string session = answersOf(*store);
        // If the answers did not change, the member would not be visible in them, and their being
        // equal after the relaunch would say nothing about it.
        EXPECT_NE(session, before) << "the member shows in the store's answers";
        for (const auto& [name, model] : modelsOf(*store)) {
            // A model that was not there before has no earlier object to be compared with.
            if (!models.contains(name)) continue;
            EXPECT_EQ(model, models.at(name)) << name << " is a new object";
        }

        store.reset();
        store = makeStore();
        ASSERT_TRUE(sync(*store));
        // The new store had no older value to keep. If the session had held on to one, its answers
        // would differ from these.
        EXPECT_EQ(answersOf(*store), session);

        service.control(Value::dictionary({{"action", "setFeedBody"}, {"feed", feedPath}, {"body", nullptr}}));
        ASSERT_TRUE(sync(*store));
        // The next row takes its models from this store, which is a new one, so the playlists have
        // to be loaded into it again.
        catalogueOf(*store);
    }
}

// A video whose new record has no known type code leaves the index, as a
// store reading only that copy never indexes it.
TEST_F(BrokenFeedTest, AVideoReadAgainWithoutAContentTypeLeavesTheIndex)
{
    ASSERT_TRUE(sync(*store));
    auto entry = store->synchronizer()->feedDictionary()->videoFeed();
    const auto file = *entry->applicationGroupLocalURL();
    Value feed = parsed(file);
    Value& first = memberAt(feed, {"videos"})->asArray().front();
    // Read before the record is changed and kept as a number, to look the video up after the
    // reload.
    const std::int32_t id = static_cast<std::int32_t>(*first["id"].getInteger());
    // The video has to be in the index beforehand, or its absence after the load would prove
    // nothing.
    ASSERT_TRUE(store->videoModelWithID(id));
    first.asDictionary()["typeCode"] = "zzz";
    test::writeFile(file, foundation::writeJson(feed));
    foundation::Error error;
    ASSERT_TRUE(store->loadDataForFeedListEntry(entry, &error)) << error.description();
    EXPECT_FALSE(store->videoModelWithID(id));

    // A second store over the same files, with the first still alive. The equal number of videos
    // shows that the reload took out no more than a first reading leaves out.
    auto fresh = makeStore();
    ASSERT_TRUE(sync(*fresh));
    EXPECT_FALSE(fresh->videoModelWithID(id));
    EXPECT_EQ(fresh->allVideoModels().size(), store->allVideoModels().size());
}
