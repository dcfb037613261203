/*
 * Binds the watch bridge's service table to the shared catalogue store, the local URLs and the
 * process's background tasks. Each entry is a small forwarding function, so the request handlers
 * call through the table and never name these singletons themselves.
 */
#include "services/data/data_store.h"
#include "services/data/local_urls.h"
#include "services/data/user_data_provider.h"
#include "services/data/watch_kit_utilities.h"

namespace ovl {

// The shared objects are looked up inside each function, when it is called, so building the table
// does not touch the store.
OVLWatchKitServices OVLWatchKitServices::storeServices()
{
    OVLWatchKitServices services;
    services.beginBackgroundTask = [](std::function<void()> expirationHandler) {
        return foundation::BackgroundTasks::shared().begin("OVLWatchKitRequest", std::move(expirationHandler));
    };
    services.endBackgroundTask = [](foundation::BackgroundTasks::TaskId task) {
        foundation::BackgroundTasks::shared().end(task);
    };
    services.performFetch = [](std::function<void(OVLBackgroundFetchResult)> completion) {
        OVLDataStore::sharedDataStore()->synchronizer()->performFetchWithCompletionHandler(std::move(completion));
    };
    services.watchKitJSONDataURL = [] { return OVLLocalURLs::ovl_watchKitJSONDataURL(); };
    services.updateWatchVideoCollection = [](const std::filesystem::path& file, int maxVideoCount,
                                             WatchCompletion completion) {
        OVLDataStore::sharedDataStore()->updateWatchVideoCollectionAtURL(file, maxVideoCount, std::move(completion));
    };
    services.watchKitRepresentationOfVideo = [](std::int32_t videoID) -> std::optional<foundation::Value> {
        // The store's null for an unknown ID becomes an empty optional, which the content handler
        // answers with a failure.
        auto video = OVLDataStore::sharedDataStore()->videoModelWithID(videoID);
        if (!video) return std::nullopt;
        return video->watchKitRepresentation();
    };
    services.addFavoriteVideo = [](std::int32_t videoID) {
        auto store = OVLDataStore::sharedDataStore();
        // Sync is turned on before the favourite is added, so the addition already happens with it
        // enabled.
        store->userData()->enableCloudSync();
        store->addFavoriteVideoWithID(videoID);
    };
    return services;
}

}  // namespace ovl
