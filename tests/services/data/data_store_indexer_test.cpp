/*
 * Checks that a search index follows a data store synced from a demo channel service: which
 * domains a feed load rebuilds, how long lists are written in batches, and in what order waiting
 * requests run. The fixture joins the service, the store and an indexer writing to a temporary
 * index. Tests usually sync first, then ask the indexer for work and read the index back by
 * domain. Expected values come from the store's own sharing URLs, which serve as the items' unique
 * identifiers.
 */
#include "services/data/data_store_indexer.h"

#include <gtest/gtest.h>

#include <future>
#include <set>
#include <sstream>

#include "services/data/user_data_provider.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/key_value_observing.h"
#include "tests/services/data/data_test_environment.h"
#include "tools/channel-service/channel_service_process.h"

namespace ovl {
namespace {

using searchindex::SearchableItem;

// A store on the demo service whose indexer writes to an index of the
// temporary installation.
class DataStoreIndexerTest : public ::testing::Test {
protected:
    // The web host is set before the synchroniser is created, so no request can go to another
    // address. The indexer needs both the store and the index, and is handed to the store last,
    // ahead of the first feed load.
    DataStoreIndexerTest()
    {
        OVLDataSettings::shared().channelWebHost = service.baseURL();
        store = OVLDataStore::create(OVLDataAPISynchronizer::create(), OVLUserDataProvider::init());
        index = std::make_shared<searchindex::SearchableIndex>(environment.home() / "index.sqlite");
        indexer = OVLDataStoreIndexer::initWithDataStore(store, index);
        store->setDataIndexer(indexer);
        foundation::ApplicationLifecycle::shared().moveTo(foundation::ApplicationState::Active);
    }
    // The lifecycle object is shared by the whole process, so the active state set above would
    // otherwise carry over into the next test.
    ~DataStoreIndexerTest() override { foundation::ApplicationLifecycle::shared().reset(); }

    // Syncs the feeds and lets the indexer write everything the sync asked
    // for: the rebuilds run one after the other, so one domain holding its
    // models says nothing about a rebuild of another still to come.
    void sync()
    {
        // The handler sets this through a reference. The wait asks for the flag as well as an
        // empty download list, so a sync counts as finished only when both hold.
        bool completed = false;
        store->synchronizer()->updateAllFeedDataWithFeedDictionaryCompletionHandler(
            [&](bool, const std::optional<foundation::Error>&) { completed = true; });
        ASSERT_TRUE(test::runUntil(
            [&] { return completed && store->synchronizer()->downloadingFeedsDictionary().empty(); }));
        // A failed ASSERT returns from the current function, which is why this helper is void: it
        // ends the helper, not the test that called it.
        ASSERT_TRUE(settles([&] { return !indexer->isIndexing(); }));
    }

    // Blocks until the index answers, so the callback has to come at once or from another thread;
    // one queued to the calling thread would never run. The second callback argument is ignored.
    std::vector<SearchableItem> items(const std::string& domain)
    {
        std::promise<std::vector<SearchableItem>> done;
        index->itemsInDomain(domain, [&](const auto& found, const auto&) { done.set_value(found); });
        return done.get_future().get();
    }
    // A set drops order and duplicates, so comparisons against it say which items a domain holds,
    // not how they are arranged.
    std::set<std::string> identifiers(const std::string& domain)
    {
        std::set<std::string> ids;
        for (const auto& item : items(domain)) ids.insert(item.uniqueIdentifier);
        return ids;
    }
    // Works for lists of videos, shows and series alike. Models without a sharing URL are left out
    // of the expected set.
    template <typename Models>
    static std::set<std::string> sharingURLs(const Models& models)
    {
        std::set<std::string> urls;
        for (const auto& model : models)
            if (auto url = model->sharingURL()) urls.insert(url->absoluteString());
        return urls;
    }
    // Lets the index work through what the indexer asked of it.
    bool settles(const std::function<bool()>& done) { return test::runUntil(done); }

    // Writes an item straight to the index, past the indexer. No model stands behind it, so it
    // disappears when its domain is rebuilt and stays when the domain is left alone.
    void plant(const std::string& id, const std::string& domain)
    {
        std::promise<void> done;
        SearchableItem item{id, domain, searchindex::SearchableItemAttributeSet()};
        index->indexSearchableItems({item}, [&](const auto&) { done.set_value(); });
        done.get_future().get();
    }

    // Members are built in this order and destroyed in reverse: the temporary home exists before
    // the index opens its file there, and the service before the constructor body asks for its
    // base URL.
    test::DataTestEnvironment environment;
    channel_service::ChannelServiceProcess service;
    std::shared_ptr<OVLDataStore> store;
    std::shared_ptr<searchindex::SearchableIndex> index;
    std::shared_ptr<OVLDataStoreIndexer> indexer;
};

TEST_F(DataStoreIndexerTest, AVideoFeedLoadRebuildsOnlyTheVideosDomainWithTagKeywords)
{
    sync();
    const auto videos = sharingURLs(store->allVideoModels());
    ASSERT_FALSE(videos.empty());
    ASSERT_EQ(identifiers("videos"), videos);
    ASSERT_EQ(identifiers("series"), sharingURLs(store->allSeriesModels()));
    // Gives each domain a marker named after it, such as "planted-shows", to tell a rebuilt domain
    // from an untouched one.
    for (const char* domain : {"videos", "shows", "episodes", "series"}) plant(std::string("planted-") + domain, domain);

    service.control(foundation::Dictionary{{"action", "bumpFeed"}, {"feed", "Orvandelyte Video List"}});
    sync();
    ASSERT_EQ(identifiers("videos"), videos);  // the planted item is gone
    EXPECT_TRUE(identifiers("shows").count("planted-shows"));
    EXPECT_TRUE(identifiers("episodes").count("planted-episodes"));
    EXPECT_TRUE(identifiers("series").count("planted-series"));

    // Keywords are the tag names in the order of the video's tag IDs.
    std::size_t withKeywords = 0;
    const auto models = store->allVideoModels();
    for (const auto& item : items("videos")) {
        auto video = std::find_if(models.begin(), models.end(), [&](const auto& v) {
            return v->sharingURL()->absoluteString() == item.uniqueIdentifier;
        });
        ASSERT_NE(video, models.end());
        std::vector<std::string> expected;
        // A tag ID that is not an integer is looked up as 0, and an empty name adds nothing. The
        // expected list may thus be shorter than the ID list, but it keeps the same order.
        for (const auto& tagID : (*video)->tagIDs())
            if (auto name = store->tagNameWithTagID(tagID.getInteger().value_or(0)); !name.empty())
                expected.push_back(name);
        EXPECT_EQ(item.attributeSet.keywords, expected) << item.uniqueIdentifier;
        EXPECT_EQ(item.attributeSet.contentType, searchindex::kContentTypeMovie);
        EXPECT_EQ(item.attributeSet.title, (*video)->presentationTitle());
        EXPECT_EQ(item.attributeSet.duration, (*video)->durationInSeconds());
        withKeywords += expected.empty() ? 0 : 1;
    }
    // Without this, a catalogue with no tagged videos would pass by comparing empty lists only.
    EXPECT_GT(withKeywords, 0u);
}

TEST_F(DataStoreIndexerTest, TheFirstSyncIndexesVideoKeywordsOnceTagsAreKnown)
{
    // The videos load and are indexed before the tags feed arrives.
    constexpr const char* kTagsPath = "/feeds/ov/mobile/feeds/tags.json";
    // The failing tags feed leaves the first sync with videos but no tag names. Once the fault is
    // lifted, the second sync has to index the same videos again.
    service.control(foundation::Dictionary{{"action", "setFault"}, {"path", kTagsPath}, {"status", 500}});
    sync();
    ASSERT_FALSE(store->tagDataLoaded());
    const auto videos = sharingURLs(store->allVideoModels());
    ASSERT_FALSE(videos.empty());
    ASSERT_TRUE(settles([&] { return identifiers("videos") == videos; }));
    for (const auto& item : items("videos")) ASSERT_TRUE(item.attributeSet.keywords.empty()) << item.uniqueIdentifier;

    service.control(foundation::Dictionary{{"action", "clearFaults"}, {"path", kTagsPath}});
    sync();
    ASSERT_TRUE(store->tagDataLoaded());
    std::size_t tagged = 0;
    for (const auto& video : store->allVideoModels())
        for (const auto& tagID : video->tagIDs())
            if (!store->tagNameWithTagID(tagID.getInteger().value_or(0)).empty()) {
                // Counts videos, not tags: the break leaves after the first named tag, so a video
                // with three of them adds 1, just as its single item does in the count below.
                ++tagged;
                break;
            }
    ASSERT_GT(tagged, 0u);
    // Reads the domain afresh on each call, so the wait below sees the items change as they are
    // written.
    auto indexedWithKeywords = [&] {
        std::size_t count = 0;
        for (const auto& item : items("videos")) count += item.attributeSet.keywords.empty() ? 0 : 1;
        return count;
    };
    EXPECT_TRUE(settles([&] { return indexedWithKeywords() == tagged; })) << indexedWithKeywords() << " of " << tagged;
}

TEST_F(DataStoreIndexerTest, ATextSearchFindsAShowByAWordOfItsTitle)
{
    sync();
    auto shows = store->allStandaloneShowModels();
    ASSERT_FALSE(shows.empty());
    const auto& show = shows.front();
    ASSERT_TRUE(settles([&] { return identifiers("").count(show->sharingURL()->absoluteString()); }));
    // Splits the title at white space and keeps its longest word. The strict comparison keeps the
    // first of equals, so "Deep Blue Tide" would give "Deep".
    std::istringstream words(show->seriesShowPresentationTitle());
    std::string word, longest;
    while (words >> word)
        if (word.size() > longest.size()) longest = word;
    std::promise<std::vector<SearchableItem>> found;
    index->searchItemsMatchingText(longest, 500, [&](const auto& result, const auto&) { found.set_value(result); });
    std::set<std::string> ids;
    for (const auto& item : found.get_future().get()) ids.insert(item.uniqueIdentifier);
    // Tests membership only, since other items may contain the same word.
    EXPECT_TRUE(ids.count(show->sharingURL()->absoluteString())) << longest;
}

TEST_F(DataStoreIndexerTest, ShowsAndEpisodesMoveEpisodeItemsBetweenDomains)
{
    sync();
    const auto all = sharingURLs(store->allShowModels());
    const auto episodes = sharingURLs(store->allEpisodeShowModels());
    const auto standalone = sharingURLs(store->allStandaloneShowModels());
    ASSERT_FALSE(episodes.empty());
    // Both requests cover the episodes, and an item has one identifier whichever domain it is in.
    // The later request therefore decides: the shows' rebuild takes the episodes over and leaves
    // their own domain empty.
    indexer->indexEpisodes();
    indexer->indexShows();
    ASSERT_TRUE(settles([&] { return identifiers("shows") == all; }));
    EXPECT_TRUE(identifiers("episodes").empty());
    // Takes back the episodes alone, which leaves the standalone shows in the other domain.
    indexer->indexEpisodes();
    ASSERT_TRUE(settles([&] { return identifiers("episodes") == episodes; }));
    EXPECT_EQ(identifiers("shows"), standalone);
}

// More videos than fit in one batch, with sharing URLs of their own.
VideoList manyVideos()
{
    VideoList videos;
    // Two full batches and a partial one. With a batch size of 100, for example, this would make
    // 207 videos.
    for (std::size_t id = 1; id <= 2 * OVLDataStoreIndexer::kItemsPerBatch + 7; ++id) {
        foundation::Dictionary record{{"id", static_cast<long long>(id)},
                                      {"title", "Tide Table " + std::to_string(id)},
                                      {"url", "https://example.test/videos/" + std::to_string(id)}};
        videos.push_back(OVLObjectModel::initWithDictionary<OVLVideoModel>(foundation::Value(std::move(record))));
    }
    return videos;
}

TEST_F(DataStoreIndexerTest, ModelsBeyondOneBatchAreAllIndexedAndALaterReindexStillWins)
{
    sync();
    const auto storeVideos = sharingURLs(store->allVideoModels());
    ASSERT_TRUE(settles([&] { return identifiers("videos") == storeVideos; }));
    const auto many = manyVideos();
    const auto manyURLs = sharingURLs(many);
    // Equal URLs would merge in the set and could hide a lost item.
    ASSERT_EQ(manyURLs.size(), many.size());

    // Indexing a given list adds to the domain without clearing it, so the result is the union
    // with the store's videos.
    indexer->indexVideosModels(many);
    std::set<std::string> expected = storeVideos;
    expected.insert(manyURLs.begin(), manyURLs.end());
    ASSERT_TRUE(settles([&] { return identifiers("videos") == expected; }));

    // Asked for while the batches are still being written, the re-index
    // clears the domain only after the last of them; what is asked for next
    // comes after the re-index.
    indexer->indexVideosModels(many);
    indexer->indexVideos();
    // One video out of the long list. The re-index removes them all, so this one is found at the
    // end only if its request ran after it.
    const auto marker = VideoList(many.begin(), many.begin() + 1);
    indexer->indexVideosModels(marker);
    expected = storeVideos;
    expected.insert(marker.front()->sharingURL()->absoluteString());
    EXPECT_TRUE(settles([&] { return identifiers("videos") == expected; }));
}

TEST_F(DataStoreIndexerTest, ARebuildAskedBehindOtherWorkClearsItsDomainOnlyWhenItsTurnComes)
{
    sync();
    const auto many = manyVideos();
    indexer->indexVideosModels(many);
    indexer->indexShows();
    // The main queue has not run since: the first batch of videos is with the
    // index, the other batches and the shows' rebuild are still to come.
    EXPECT_TRUE(indexer->isIndexing());
    // Added after the rebuild was requested but before it runs. Had the domain been cleared at the
    // time of the request, this item would survive.
    plant("planted-before-its-turn", "shows");

    ASSERT_TRUE(settles([&] { return !indexer->isIndexing(); }));
    // With no rebuild outstanding this item stays, which shows that planting works and that the
    // rebuild removed the earlier one.
    plant("planted-once-idle", "shows");
    auto shows = sharingURLs(store->allShowModels());
    shows.insert("planted-once-idle");
    EXPECT_EQ(identifiers("shows"), shows);
    const auto videos = identifiers("videos");
    // Checked one by one, because the domain also holds the store's own videos.
    for (const auto& url : sharingURLs(many)) EXPECT_TRUE(videos.count(url)) << url;
}

TEST_F(DataStoreIndexerTest, ARequestWaitingThroughAPurgeIndexesTheModelsOfItsTimeAndLoadsNothingAgain)
{
    sync();
    const auto shows = sharingURLs(store->allShowModels());
    // Keeps the indexer busy, so the shows' request is still waiting when the purge comes.
    indexer->indexVideosModels(manyVideos());
    indexer->indexShows();
    store->purgeCachedData();
    int showLoads = 0;
    foundation::KeyValueObserver observer;
    // Observed only after the purge, so that the count covers just the loads the waiting request
    // might cause.
    observer.observe(store, "allShowModels", foundation::ObservingOptions::New,
                     [&](const foundation::Change&) { ++showLoads; });

    ASSERT_TRUE(settles([&] { return !indexer->isIndexing(); }));
    EXPECT_EQ(showLoads, 0) << "the shows were read from their stored copy again";
    EXPECT_EQ(identifiers("shows"), shows);
}

// A tags feed that loads while a request for the videos waits adds none: the
// waiting one builds its items with the new names. Once the videos are
// indexed, a tags feed asks for them again.
TEST_F(DataStoreIndexerTest, ATagsFeedLoadAsksForTheVideosOnlyWhenNoRequestForThemWaits)
{
    sync();
    // Kept so the load of this feed can be repeated by a direct call, with no download.
    auto tags = store->synchronizer()->feedDictionary()->tagsFeed();
    indexer->indexVideosModels(manyVideos());
    indexer->indexVideos();
    // The long list is already being worked on and does not count as waiting; only the request
    // after it does.
    ASSERT_EQ(indexer->waitingRequests(), 1u);
    ASSERT_TRUE(store->synchronizerDidSuccessfullyLoadFeedListEntry(*store->synchronizer(), *tags));
    EXPECT_EQ(indexer->waitingRequests(), 1u);

    ASSERT_TRUE(settles([&] { return !indexer->isIndexing(); }));
    EXPECT_EQ(identifiers("videos"), sharingURLs(store->allVideoModels()));
    ASSERT_TRUE(store->synchronizerDidSuccessfullyLoadFeedListEntry(*store->synchronizer(), *tags));
    // Even an idle indexer has not started the request when the call returns, so it is counted as
    // waiting here.
    EXPECT_EQ(indexer->waitingRequests(), 1u);
    EXPECT_TRUE(settles([&] { return !indexer->isIndexing(); }));
}

TEST_F(DataStoreIndexerTest, AVideoKeepsOnlyTheNamesOfKnownTags)
{
    sync();
    auto video = store->allVideoModels().front();
    ASSERT_TRUE(store->tagDataLoaded());
    const auto known = store->tagModelWithName(store->alphabeticallySortedTags().front());
    ASSERT_TRUE(known);
    // The first ID is meant to match no tag, so two IDs must give a single keyword.
    video->setTagIDs({foundation::Value(999999), foundation::Value(known->tagID())});
    EXPECT_EQ(indexer->searchableItemAttributeSetForVideoModel(*video).keywords,
              std::vector<std::string>{store->tagNameWithTagID(known->tagID())});
    video->setTagIDs({});
    EXPECT_TRUE(indexer->searchableItemAttributeSetForVideoModel(*video).keywords.empty());
}

// Does without the fixture, whose constructor would create an indexer before the override could be
// set.
TEST(DataStoreIndexerAvailabilityTest, WithoutIndexingTheStoreHasNoIndexer)
{
    test::DataTestEnvironment environment;
    searchindex::SearchableIndex::setIndexingAvailableOverride(false);
    auto store = OVLDataStore::create(OVLDataAPISynchronizer::create(), OVLUserDataProvider::init());
    EXPECT_FALSE(OVLDataStoreIndexer::initWithDataStore(store));
    // The override is static and would reach later tests, so it is lifted here; creating an
    // indexer then succeeds again.
    searchindex::SearchableIndex::setIndexingAvailableOverride(std::nullopt);
    EXPECT_TRUE(OVLDataStoreIndexer::initWithDataStore(store));
}

}  // namespace
}  // namespace ovl
