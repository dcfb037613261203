#include "platform/foundation/application_state.h"
#include "platform/foundation/main_queue.h"
#include "platform/searchindex/searchable_index.h"
#include "services/data/data_api_synchronizer.h"
#include "services/data/data_store.h"
#include "tablet/data/store.h"

namespace OVL::Data {

void Store::handCatalogueToSearchIndex()
{
    if (!searchindex::SearchableIndex::isIndexingAvailable()) return;
    // The phone catalogue store and its synchroniser live on the main queue
    // and download on the network worker, outside the tablet's threads; its
    // indexer fills the device's search index once the feeds are in.
    foundation::MainQueue::async([] {
        ovl::OVLDataStore::sharedDataStore()->synchronizer()->updateAllFeedDataWithFeedDictionaryCompletionHandler(
            nullptr);
    });
    if (memoryWarningObservation_.isActive()) return;
    memoryWarningObservation_ = foundation::NotificationCenter::defaultCenter().addObserver(
        foundation::UIApplicationDidReceiveMemoryWarningNotification, nullptr,
        [](const foundation::Notification&) { ovl::OVLDataStore::sharedDataStore()->purgeCachedData(); });
}

}  // namespace OVL::Data
