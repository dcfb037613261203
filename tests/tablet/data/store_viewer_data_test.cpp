/*
 * Checks that the viewer's favourites and recently watched videos, which live in the provider's
 * dated queues, are mirrored in the store's lists and in flags on the videos. Loading also moves
 * rows from the old database tables into those queues. Work on the queues belongs to the main
 * queue, so most tests load through loaded(), which runs it right after. The last test loads on a
 * worker thread and shows that the queues and mirrors stay untouched until the main queue runs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/tablet/data/catalogue_fixture.h"
#include "tests/tablet/data/main_thread_clock.h"
#include "platform/foundation/date_formatter.h"
#include "tablet/data/globals.h"

namespace {

std::vector<int> idsOf(const std::vector<Video*>& videos)
{
    std::vector<int> ids;
    for (const Video* v : videos) ids.push_back(v->id);
    return ids;
}

// Read as UTC so the expected times do not depend on the machine's zone. The text has to match the
// format exactly, because the parsed result is dereferenced without a check.
foundation::Date utcDate(const std::string& text)
{
    return *foundation::DateFormatter("yyyy-MM-dd HH:mm:ss", foundation::TimeZone::utc()).dateFromString(text);
}

class StoreViewerDataTest : public ::testing::Test {
protected:
    StoreViewerDataTest()
    {
        int c = catalogue.category("Nature");
        catalogue.show(1, "Reef", c);
        for (int id : {11, 12, 13}) catalogue.video(id, 1, 0, "clp");
        catalogue.folder.write("data/settings.xml",
                               "<settings><version>3</version><isFirstLaunch>1</isFirstLaunch><forceUpdate>0</forceUpdate>"
                               "<channelFinder><channel>Channel 4</channel><provider>Cable Co</provider></channelFinder>"
                               "</settings>");
    }
    // Loading leaves its queue work on the main queue, so the mirrors can be relied on only after
    // that queue has run.
    OVL::Data::Store& loaded()
    {
        OVL::Data::Store& store = catalogue.load();
        mainThread.runMainQueue();
        return store;
    }
    MainThreadClock mainThread;
    CatalogueFixture catalogue;
};

TEST_F(StoreViewerDataTest, MirrorsFollowTheQueues)
{
    catalogue.provider->favoriteVideosQueue()->addVideoWithID(12, utcDate("2026-01-01 10:00:00"));
    // No video 777 exists in the catalogue. It must be missing from the mirror but stay in the
    // queue, which the last line of the test checks, so that loading does not discard the viewer's
    // entry.
    catalogue.provider->favoriteVideosQueue()->addVideoWithID(777, utcDate("2026-01-02 10:00:00"));
    OVL::Data::Store& store = loaded();
    EXPECT_EQ(idsOf(store.favoriteVideos()), (std::vector<int>{12}));
    EXPECT_TRUE(store.videoForId(12)->isFavorite);

    store.addFavorite(store.videoForId(11));
    EXPECT_EQ(idsOf(store.favoriteVideos()), (std::vector<int>{12, 11}));
    EXPECT_TRUE(store.videoForId(11)->isFavorite);
    store.removeFavorite(store.videoForId(12));
    EXPECT_FALSE(store.videoForId(12)->isFavorite);
    EXPECT_EQ(idsOf(store.favoriteVideos()), (std::vector<int>{11}));
    // A change made elsewhere (the phone side, a cloud sync) reaches the mirror too.
    catalogue.provider->recentlyWatchedVideosQueue()->addVideoWithID(13);
    // The main queue is not run in between, so the mirror has to follow the queue within the call
    // that changes it.
    EXPECT_EQ(idsOf(store.recentlyWatchedVideos()), (std::vector<int>{13}));
    EXPECT_TRUE(store.videoForId(13)->isRecentlyWatched);
    // A null video has to be tolerated without a crash.
    store.addRecentlyWatched(nullptr);
    EXPECT_TRUE(catalogue.provider->favoriteVideosQueue()->dateForID(777).has_value());
}

TEST_F(StoreViewerDataTest, ClearHistoryEmptiesEverything)
{
    OVL::Data::Store& store = loaded();
    store.addFavorite(store.videoForId(11));
    store.addRecentlyWatched(store.videoForId(12));
    // These are globals outside the store; they are given values that differ from the cleared
    // state so that the reset can be seen.
    OVL::favoritePopupCount = 3;
    OVL::favoritePopupArmed = false;
    store.clearHistory();
    EXPECT_TRUE(store.favoriteVideos().empty());
    EXPECT_TRUE(store.recentlyWatchedVideos().empty());
    EXPECT_FALSE(store.videoForId(11)->isFavorite);
    EXPECT_FALSE(store.videoForId(12)->isRecentlyWatched);
    EXPECT_EQ(store.channelFinderChannel(), "");
    EXPECT_EQ(OVL::favoritePopupCount, 0);
    EXPECT_TRUE(OVL::favoritePopupArmed);
    std::string file = catalogue.folder.read("data/settings.xml");
    // Clearing puts the settings back to a first launch, and forceUpdate, written as 0 by the
    // fixture, must now be 1. The channel has to be gone from the file as well as from memory.
    EXPECT_NE(file.find("<isFirstLaunch>1</isFirstLaunch>"), std::string::npos) << file;
    EXPECT_NE(file.find("<forceUpdate>1</forceUpdate>"), std::string::npos);
    EXPECT_EQ(file.find("Channel 4"), std::string::npos);
}

TEST_F(StoreViewerDataTest, LegacyRowsMoveIntoTheQueuesWithTheirDates)
{
    // The rows go in as 12, 11, 13, while their dates run 11, 12, 13. The expected order therefore
    // shows that the stored dates are used, and not the order of insertion or the time of the
    // move.
    for (auto [id, stamp] : {std::pair{12, "2025-03-01 08:00:00"}, {11, "2025-02-01 09:30:00"}, {13, "2025-04-15 23:59:59"}})
        catalogue.database->query("INSERT INTO favorites (id, timestamp) VALUES (?, ?)", {id, std::string(stamp)});
    catalogue.database->query("INSERT INTO recentlyWatched (id, timestamp) VALUES (?, ?)", {13, std::string("2025-05-01 00:00:00")});
    OVL::Data::Store& store = loaded();
    EXPECT_EQ(idsOf(store.favoriteVideos()), (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(idsOf(store.recentlyWatchedVideos()), (std::vector<int>{13}));

    // Saved with their own dates, and the legacy tables emptied.
    ovl::OVLUserDataProvider::Environment environment;
    environment.userDataDirectory = catalogue.folder.path() + "user";
    // A second provider over the same user folder sees what was saved to disk, not the first
    // provider's memory.
    auto reread = ovl::OVLUserDataProvider::initWithEnvironment(environment);
    auto queue = reread->favoriteVideosQueue();
    EXPECT_EQ(queue->ascendingVideoModelIDs(), (std::vector<std::int32_t>{11, 12, 13}));
    EXPECT_EQ(queue->dateForID(11)->timeIntervalSince1970(), utcDate("2025-02-01 09:30:00").timeIntervalSince1970());
    EXPECT_EQ(queue->dateForID(13)->timeIntervalSince1970(), utcDate("2025-04-15 23:59:59").timeIntervalSince1970());
    lm::Sqlite database(catalogue.folder.path() + "data/OVLdb.sqlite", false);
    // Emptied tables mean that a later load finds nothing to move a second time.
    EXPECT_TRUE(database.query("SELECT * FROM favorites").rows.empty());
    EXPECT_TRUE(database.query("SELECT * FROM recentlyWatched").rows.empty());
}

TEST_F(StoreViewerDataTest, TheLoaderWorkerHandsQueueWorkToTheMainQueue)
{
    catalogue.database->query("INSERT INTO favorites (id, timestamp) VALUES (?, ?)", {12, std::string("2025-03-01 08:00:00")});
    catalogue.provider->recentlyWatchedVideosQueue()->addVideoWithID(11);
    // The fixture's own connection is given up before a separate store is set up over the same
    // folder.
    catalogue.database.reset();
    OVL::Data::Store store(catalogue.folder.path());
    store.setUserDataProvider(catalogue.provider);

    std::atomic<bool> done = false;
    // The flag is set after loadCatalogue() returns, so the loop below covers the whole load. It
    // is atomic because both threads use it.
    std::thread worker([&] {
        store.loadCatalogue();
        done = true;
    });
    // The main thread keeps using the queues while the worker loads.
    auto favorites = catalogue.provider->favoriteVideosQueue();
    auto recent = catalogue.provider->recentlyWatchedVideosQueue();
    std::vector<std::int32_t> seenFavorites, seenRecent;
    // This loop never runs the main queue, so whatever the worker hands over stays pending while
    // the queues are read here.
    while (!done) {
        seenFavorites = favorites->ascendingVideoModelIDs();
        seenRecent = recent->ascendingVideoModelIDs();
    }
    worker.join();
    // Even after the join the legacy favourite is in neither the queue nor a mirror, and the
    // recent entry, though in its queue from the start, is not mirrored yet.
    EXPECT_TRUE(seenFavorites.empty());
    EXPECT_EQ(seenRecent, (std::vector<std::int32_t>{11}));
    EXPECT_TRUE(favorites->ascendingVideoModelIDs().empty());
    EXPECT_TRUE(store.recentlyWatchedVideos().empty());

    // Running the queue performs the move and fills both mirrors.
    mainThread.runMainQueue();
    EXPECT_EQ(idsOf(store.favoriteVideos()), (std::vector<int>{12}));
    EXPECT_EQ(idsOf(store.recentlyWatchedVideos()), (std::vector<int>{11}));
    // The queue was saved after the migrated entry was in it.
    ovl::OVLUserDataProvider::Environment environment;
    environment.userDataDirectory = catalogue.folder.path() + "user";
    auto reread = ovl::OVLUserDataProvider::initWithEnvironment(environment);
    EXPECT_EQ(reread->favoriteVideosQueue()->ascendingVideoModelIDs(), (std::vector<std::int32_t>{12}));
}

}  // namespace
