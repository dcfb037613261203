/*
 * Runs the path from the tablet's catalogue update to the device's search index, with a real
 * channel service process behind it. The fixture points the shared data settings at that service
 * and starts each test from a reset shared store. One test updates the catalogue, polls the index
 * until shows arrive, then posts a memory warning and looks for the feed checksums in the user
 * defaults. The other turns indexing off and checks that the hand-over queues nothing on the main
 * run loop. Settings, shared store and indexing override are process-wide, so the destructor
 * undoes the last two.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/application_state.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/user_defaults.h"
#include "platform/searchindex/searchable_index.h"
#include "services/data/data_api_synchronizer.h"
#include "services/data/data_settings.h"
#include "services/data/data_store.h"
#include "services/data/data_store_indexer.h"
#include "services/data/feed_list_entry.h"
#include "tests/services/data/data_test_environment.h"
#include "tests/tablet/data/catalogue_fixture.h"
#include "tools/channel-service/channel_service_process.h"

namespace {

// A tablet installation beside the phone's catalogue store, both pointed at a
// demo channel service, with the device's search index of the installation.
class SearchIndexHandOffTest : public ::testing::Test {
protected:
    SearchIndexHandOffTest()
    {
        // The service member is already built here, since members are constructed before the
        // constructor body runs, so its base URL can be read.
        ovl::OVLDataSettings::shared().channelWebHost = service.baseURL();
        ovl::OVLDataStore::resetSharedDataStore();
        catalogue.show(7, "Reef", catalogue.category("Nature"));
    }
    ~SearchIndexHandOffTest() override
    {
        ovl::OVLDataStore::resetSharedDataStore();
        // The override is static and the second test sets it to false; left in place it would
        // carry over into later tests of the same process.
        searchindex::SearchableIndex::setIndexingAvailableOverride(std::nullopt);
    }

    // Turns the callback query into a blocking one: the handler fulfils the promise and get()
    // waits for it. The lambda holds the promise by reference, so this frame has to stay alive
    // until the handler has run, which the wait ensures.
    std::vector<searchindex::SearchableItem> indexedShows()
    {
        searchindex::SearchableIndex index(ovl::OVLDataStoreIndexer::kIndexName, searchindex::FileProtection::None);
        std::promise<std::vector<searchindex::SearchableItem>> done;
        index.itemsInDomain("shows", [&](const auto& found, const auto&) { done.set_value(found); });
        return done.get_future().get();
    }
    bool feedChecksumsStored()
    {
        // Checksum keys are recognised by prefix alone, here with an empty parent name; rfind with
        // position 0 matches only at the start of the key.
        const std::string prefix = ovl::OVLFeedListEntry::userDefaultsKeyPrefixWithParentName("") + "_";
        for (const auto& [key, value] : foundation::UserDefaults::standard().dictionaryRepresentation())
            if (key.rfind(prefix, 0) == 0) return true;
        return false;
    }

    ovl::test::DataTestEnvironment environment;
    channel_service::ChannelServiceProcess service;
    CatalogueFixture catalogue;
};

TEST_F(SearchIndexHandOffTest, TheTabletsUpdateFillsTheDevicesSearchIndexAndAMemoryWarningPurgesIt)
{
    // The index must start empty, or the wait below would succeed on entries left from before the
    // update.
    ASSERT_TRUE(indexedShows().empty());
    catalogue.update();
    // The phone catalogue store downloads the feeds and indexes its shows.
    ASSERT_TRUE(ovl::test::runUntil([&] { return !indexedShows().empty(); }))
        << "the device's search index never received the catalogue";
    // Without this check the expectation after the warning would also pass if no checksum had ever
    // been stored.
    ASSERT_TRUE(feedChecksumsStored());

    // The checksums are looked up straight after the post with no turn of the run loop, so the
    // purge has to be finished when post returns.
    foundation::NotificationCenter::defaultCenter().post(foundation::UIApplicationDidReceiveMemoryWarningNotification,
                                                        nullptr);
    EXPECT_FALSE(feedChecksumsStored()) << "a memory warning purges the phone catalogue's cached feeds";
}

TEST_F(SearchIndexHandOffTest, WithoutIndexingOnTheDeviceNothingIsHandedOver)
{
    searchindex::SearchableIndex::setIndexingAvailableOverride(false);
    catalogue.load();
    // Loading may leave work of its own on the main queue, so the count is taken after it and
    // compared, rather than expected to be zero.
    const std::size_t pending = foundation::RunLoop::main().pendingCount();
    catalogue.store->handCatalogueToSearchIndex();
    EXPECT_EQ(foundation::RunLoop::main().pendingCount(), pending) << "a synchronisation was handed to the main queue";
}

}  // namespace
