#pragma once

#include <memory>
#include <optional>
#include <string>

#include "services/data/artifact_user_data_model.h"
#include "services/data/video_queue_cloud_sync.h"
#include "services/data/video_queue_model.h"
#include "platform/cloud/device.h"
#include "platform/cloud/remote_notification.h"
#include "platform/foundation/error.h"
#include "platform/foundation/object.h"

namespace ovl {

// The one owner of the viewer's data in the process: the favourites, the
// recently watched videos (at most 30) and the answered artifact questions,
// each loaded from its JSON file on first access, and the two cloud syncers
// that mirror the queues to the viewer's private cloud database.
//
// A main-thread object like the items it hands out: the sync triggers called
// on another thread are handed to the main queue.
class OVLUserDataProvider : public std::enable_shared_from_this<OVLUserDataProvider> {
public:
    static constexpr const char* kFavoriteVideosName = "Favorite Videos";
    static constexpr const char* kRecentlyWatchedVideosName = "Recently Watched Videos";
    static constexpr std::uint64_t kRecentlyWatchedMaximumEntryCount = 30;
    static constexpr const char* kFavoriteVideosZoneName = "FavoriteVideosZone";
    static constexpr const char* kFavoriteVideoRecordType = "FavoriteVideo";
    static constexpr const char* kWatchedVideosZoneName = "WatchedVideosZone";
    static constexpr const char* kWatchedVideoRecordType = "WatchedVideo";
    static constexpr const char* kDefaultCloudContainerIdentifier = "iCloud.orvandelyte.channel.shared";

    // Where the provider keeps its files and which cloud device it syncs
    // through; the defaults are the group container and the application's
    // device (no directory outside an application group: loads give empty
    // items and saves fail).
    struct Environment {
        std::string userDataDirectory;
        std::shared_ptr<cloud::Device> cloudDevice;
        std::string cloudContainerIdentifier = kDefaultCloudContainerIdentifier;
        static Environment standard();
    };

    // The process-wide provider, made once on first use, thread-safely.
    static std::shared_ptr<OVLUserDataProvider> sharedUserDataProvider();
    // Drops the process-wide provider (tests that change OVL_HOME).
    static void resetSharedUserDataProvider();
    static std::shared_ptr<OVLUserDataProvider> init();
    static std::shared_ptr<OVLUserDataProvider> initWithEnvironment(Environment environment);

    std::shared_ptr<OVLArtifactUserDataModel> artifactsUserData();
    std::shared_ptr<OVLVideoQueueModel> recentlyWatchedVideosQueue();
    std::shared_ptr<OVLVideoQueueModel> favoriteVideosQueue();
    void setArtifactsUserData(std::shared_ptr<OVLArtifactUserDataModel> model) { artifacts_ = std::move(model); }
    void setRecentlyWatchedVideosQueue(std::shared_ptr<OVLVideoQueueModel> queue) { recentlyWatched_ = std::move(queue); }
    void setFavoriteVideosQueue(std::shared_ptr<OVLVideoQueueModel> queue) { favorites_ = std::move(queue); }

    const std::shared_ptr<OVLVideoQueueCloudSync>& favoritesCloudSyncer() const { return favoritesSyncer_; }
    const std::shared_ptr<OVLVideoQueueCloudSync>& recentlyWatchedCloudSyncer() const { return recentlySyncer_; }

    // Creates the syncers once, then asks both to initialise.
    void enableCloudSync();
    void syncAllCloudData();
    // A record-zone notification synchronizes the syncer of that zone.
    void syncCloudDataWithNotification(const cloud::CloudNotification& notification);

    // Saves every loaded item, also after one has failed; false, with the
    // first failure in *error, when any failed.
    bool saveUserDataWithError(foundation::Error* error);
    // Saves the item that is this very object; any other object is logged
    // and counts as saved.
    bool saveUserDataForUserDataProviderModel(const std::shared_ptr<foundation::Object>& model,
                                              foundation::Error* error);
    // The queue's file, then its syncer's state file: false when either failed.
    bool saveUserRecentlyWatchedDataWithError(foundation::Error* error);
    bool saveUserFavoritesDataWithError(foundation::Error* error);
    bool saveUserArtifactsDataWithError(foundation::Error* error);
    // Writes an item to its file in the group container.
    static bool saveUserDataItem(const OVLUserDataProtocol& item, foundation::Error* error);

    void setupFavoritesSyncer();
    void setupRecentlyWatchedSyncer();

    const Environment& environment() const { return environment_; }

private:
    explicit OVLUserDataProvider(Environment environment) : environment_(std::move(environment)) {}
    std::shared_ptr<OVLVideoQueueModel> loadQueue(const std::string& name);
    bool saveQueue(const std::shared_ptr<OVLVideoQueueModel>& queue,
                   const std::shared_ptr<OVLVideoQueueCloudSync>& syncer, foundation::Error* error);
    std::shared_ptr<OVLVideoQueueCloudSync> makeSyncer(const char* zone, const char* type,
                                                       const std::shared_ptr<OVLVideoQueueModel>& queue);
    bool handedToMainQueue(std::function<void(OVLUserDataProvider&)> call);

    Environment environment_;
    std::shared_ptr<OVLArtifactUserDataModel> artifacts_;
    std::shared_ptr<OVLVideoQueueModel> recentlyWatched_;
    std::shared_ptr<OVLVideoQueueModel> favorites_;
    std::shared_ptr<OVLVideoQueueCloudSync> favoritesSyncer_;
    std::shared_ptr<OVLVideoQueueCloudSync> recentlySyncer_;
    bool syncersCreated_ = false;
};

}  // namespace ovl
