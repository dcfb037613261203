#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "services/data/data_store.h"
#include "services/data/user_data_provider.h"
#include "platform/cloud/device.h"
#include "platform/foundation/application_state.h"
#include "tests/services/data/data_test_environment.h"
#include "tools/channel-service/channel_service_process.h"

namespace {

using namespace ovl;

// A worker thread (as the tablet's data loader) uses the store while the main
// run loop synchronises and loads every feed. Built with ThreadSanitizer this
// shows any state the worker touches off the main thread.
TEST(DataStoreThreads, AWorkerQueriesAndChangesQueuesWhileTheMainLoopLoadsFeeds)
{
    test::DataTestEnvironment environment;
    channel_service::ChannelServiceProcess service;
    // The loaded videos turn cloud sync on: a cloud of this installation's
    // own keeps the worker's favourites from other tests.
    cloud::Device::setCurrent(nullptr);
    OVLDataSettings::shared().channelWebHost = service.baseURL();
    auto userData = OVLUserDataProvider::init();
    auto store = OVLDataStore::create(OVLDataAPISynchronizer::create(), userData);
    foundation::ApplicationLifecycle::shared().moveTo(foundation::ApplicationState::Active);

    std::atomic<bool> stop = false, finished = false;
    std::atomic<int> rounds = 0;
    std::set<std::int32_t> favourited, watched;
    std::thread worker([&] {
        while (!stop) {
            // Only values the store builds are read here: the models belong
            // to the main thread.
            const bool loaded = !store->allVideoModels().empty();
            store->allShowModels();
            store->allSeriesModels();
            store->allScheduleTimeslotModels();
            store->featuredPlaylistVideoModels();
            store->orderedRecommendedPlaylistModels();
            store->favoriteVideoModels();
            store->recentlyWatchedVideoModels();
            const auto tags = store->alphabeticallySortedTags();
            if (loaded && !tags.empty()) {
                const auto ids = store->videoIdentifiersWithTagName(tags[rounds % tags.size()]);
                for (auto id : ids) {
                    store->updateFavoriteForVideoID(true, id);
                    favourited.insert(id);
                }
                if (!ids.empty()) {
                    store->updateRecentlyWatchedForVideoID(true, *ids.begin());
                    watched.insert(*ids.begin());
                }
                ++rounds;
            }
        }
        finished = true;
    });

    bool completed = false, synced = false;
    store->synchronizer()->updateAllFeedDataWithFeedDictionaryCompletionHandler(
        [&](bool ok, const std::optional<foundation::Error>&) {
            completed = true;
            synced = ok;
        });
    const bool settled = test::runUntil(
        [&] { return completed && store->synchronizer()->downloadingFeedsDictionary().empty() && rounds >= 3; });
    stop = true;
    // The worker may be waiting for the main loop: keep it running until the
    // worker has left.
    EXPECT_TRUE(test::runUntil([&] { return finished.load(); }));
    worker.join();
    ASSERT_TRUE(settled);
    ASSERT_TRUE(synced);

    ASSERT_FALSE(favourited.empty());
    const auto favourites = userData->favoriteVideosQueue()->ascendingVideoModelIDs();
    EXPECT_EQ(std::set<std::int32_t>(favourites.begin(), favourites.end()), favourited);
    for (auto id : favourited) {
        auto video = store->videoModelWithID(id);
        ASSERT_TRUE(video) << id;
        EXPECT_TRUE(video->isFavorite()) << id;
    }
    const auto recent = userData->recentlyWatchedVideosQueue()->ascendingVideoModelIDs();
    ASSERT_FALSE(recent.empty());
    for (auto id : recent) {
        EXPECT_TRUE(watched.count(id)) << id;
        EXPECT_TRUE(store->videoModelWithID(id)->isRecentlyWatched()) << id;
    }
    foundation::ApplicationLifecycle::shared().reset();
    cloud::Device::setCurrent(nullptr);
}

}  // namespace
