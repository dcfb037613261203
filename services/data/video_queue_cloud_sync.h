#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/data/ordered_id_set.h"
#include "services/data/video_queue_cloud_sync_state_model.h"
#include "services/data/video_queue_merge.h"
#include "services/data/video_queue_model.h"
#include "platform/cloud/container.h"
#include "platform/cloud/record.h"
#include "platform/cloud/record_zone.h"
#include "platform/foundation/error.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/operation_queue.h"
#include "platform/foundation/serial_queue.h"

namespace ovl {

// Keeps one video queue in step with one record zone of the viewer's private
// cloud database: one record per queued video (name: the video ID, field
// "date": the entry date). Local changes are pushed as records; remote
// changes are pulled from the zone's change token and applied to the queue.
// Between devices the later date of each video wins, removals included
// (video_queue_merge.h): a removed video's record stays as a dated removal.
//
// The queue is touched on the main queue only; the sync state, the flags and
// the zone on the syncer's serial sync queue; cloud operations run on its
// operation queue; account checks of all syncers one at a time on a shared
// serial queue, each given up after accountStatusTimeout() seconds.
class OVLVideoQueueCloudSync : public std::enable_shared_from_this<OVLVideoQueueCloudSync> {
public:
    // Where a syncer lives: its device of the cloud account, the directory of
    // its state file, and who saves the queue (with this syncer's state)
    // after a pull has changed it.
    struct Environment {
        std::shared_ptr<cloud::Device> device;
        std::string userDataDirectory;
        std::function<void(const std::shared_ptr<OVLVideoQueueModel>&)> saveVideoQueue;
    };

    // Loads the state, compares the cloud identity, starts observing the
    // queue and the identity and checks the account.
    static std::shared_ptr<OVLVideoQueueCloudSync> initWithContainerIdentifier(
        const std::string& containerIdentifier, const std::string& recordZoneName, const std::string& recordType,
        const std::shared_ptr<OVLVideoQueueModel>& videoQueue, Environment environment);
    ~OVLVideoQueueCloudSync();
    OVLVideoQueueCloudSync(const OVLVideoQueueCloudSync&) = delete;
    OVLVideoQueueCloudSync& operator=(const OVLVideoQueueCloudSync&) = delete;

    // Finds or creates the zone and its subscription, then synchronizes;
    // nothing unless the account is available and the syncer is neither
    // initialising nor initialised. An account status still unknown is
    // asked for again.
    void initializeCloudKit();
    // One run: push the pending local changes, then pull the zone's changes
    // to the end. Nothing before initialisation; asked while a run is going
    // on, one more run follows it.
    void synchronize();

    bool saveSyncStateModelUserDataWithError(foundation::Error* error);
    void loadSyncStateModelUserData();
    void resetCloudSyncIfNeeded();
    void icloudAccountAvailabilityChanged() { resetCloudSyncIfNeeded(); }
    void kickoffCheckAccountStatus();
    void checkAccountStatusWithCompletionHandler(std::function<void(const std::optional<cloud::CloudError>&)> handler);
    void videoQueueDidChange(const foundation::Change& change);
    bool pendingSyncChangesAvailable();

    std::string syncStateName() const { return recordZoneName_ + "_" + recordType_ + "_sync_state"; }
    std::filesystem::path syncStateJSONURL() const;
    cloud::RecordID recordIDForVideoID(std::int32_t videoID) const;
    static std::int32_t videoIDForRecordID(const cloud::RecordID& recordID);
    cloud::Record recordForVideoID(std::int32_t videoID);

    const std::string& containerIdentifier() const { return containerIdentifier_; }
    const std::string& recordZoneName() const { return recordZoneName_; }
    const std::string& recordType() const { return recordType_; }
    cloud::AccountStatus accountStatus() const { return accountStatus_; }
    bool isSyncing();
    bool isInitialized();
    // True from the start of the zone and subscription set-up until the first
    // run has begun.
    bool isInitializing();
    bool hasZoneSubscription();

    // Seconds an account check waits for its answer (30 by default).
    static void setAccountStatusTimeout(double seconds);
    static double accountStatusTimeout();
    // Seconds a removed video's record stays in the zone before a syncer
    // purges it at the end of a run (30 days by default).
    static void setRemovalRetention(double seconds);
    static double removalRetention();
    // Re-pushes of one run after partial failures before the run gives up.
    static constexpr int kMaximumConsecutiveRepushes = 5;

private:
    OVLVideoQueueCloudSync(std::string containerIdentifier, std::string recordZoneName, std::string recordType,
                           const std::shared_ptr<OVLVideoQueueModel>& videoQueue, Environment environment);
    void start();
    void reset();
    void collectRun();
    void modifyRecords();
    void fetchModifiedRecords();
    void endRun();
    void retryRunLater();
    void purgeExpiredRemovals();
    void beginFullReadAfterPurge();
    void noteReadInFullRead(std::int32_t videoID);
    std::vector<std::int32_t> endFullReadAfterPurge();
    void attachCloudOperation(const std::shared_ptr<foundation::Operation>& operation);
    cloud::Record recordForSave(const OVLVideoQueueMerge::Save& save) const;
    void applyMergedVersionsOnMainQueue(std::vector<std::int32_t> videoIDs);
    static std::function<void(std::int32_t, const OVLQueueEntryVersion&)> collector(std::vector<std::int32_t>& videoIDs);
    cloud::ZoneID zoneID() const { return cloud::ZoneID{recordZoneName_}; }

    // Main queue only.
    bool ignoreVideoQueueModelUpdates_ = false;
    std::map<std::int32_t, std::int64_t> seenEntryMilliseconds_;

    const std::string containerIdentifier_;
    const std::string recordZoneName_;
    const std::string recordType_;
    const Environment environment_;
    std::shared_ptr<cloud::Container> container_;
    std::weak_ptr<OVLVideoQueueModel> videoQueueModel_;
    std::atomic<cloud::AccountStatus> accountStatus_{cloud::AccountStatus::CouldNotDetermine};
    std::atomic<bool> accountCheckInFlight_{false};
    std::atomic<double> accountRetryDelay_{0};
    foundation::OperationQueue operationQueue_;
    foundation::KeyValueObserver queueObserver_;
    foundation::NotificationToken identityObserver_;

    // Sync queue only.
    foundation::SerialQueue internalSyncDispatchQueue_{"ovlvideoqueuecloudsync.internal.sync"};
    bool initializing_ = false;
    bool syncing_ = false;
    bool syncRequestedDuringRun_ = false;
    std::optional<cloud::RecordZone> recordZone_;
    std::optional<cloud::Subscription> zoneSubscription_;
    std::shared_ptr<OVLVideoQueueCloudSyncStateModel> syncStateModel_;
    int consecutiveRepushes_ = 0;
    double retryDelay_ = 0;  // of the latest retry after a lost connection; 0 once a run got through
    bool retryScheduled_ = false;
    // Reading the whole zone after records this device had not seen were
    // purged, and the videos read so far.
    bool fullReadAfterPurge_ = false;
    std::set<std::int32_t> readInFullRead_;
};

}  // namespace ovl
