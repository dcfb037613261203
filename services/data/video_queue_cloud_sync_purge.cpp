#include "services/data/entry_milliseconds.h"
#include "services/data/video_queue_cloud_sync.h"
#include "platform/cloud/record_operations.h"
#include "platform/foundation/log.h"

// The end of removed videos' records: once a removal is older than the
// retention, the syncer that holds it purges its record at the end of a run.
// A device that had not pulled a purged removal reads the whole zone again,
// and a video it knew from the zone that this read no longer brings was
// removed (and purged) meanwhile: it goes, unless the device changed it since.

namespace ovl {

void OVLVideoQueueCloudSync::purgeExpiredRemovals()
{
    const auto cutoff =
        millisecondsOf(container_->device()->now().addingTimeInterval(-removalRetention())).value_or(0);
    std::vector<cloud::Record> records;
    std::vector<std::int32_t> videoIDs;
    internalSyncDispatchQueue_.sync([&] {
        if (!syncStateModel_) return;
        for (const auto& [videoID, state] : syncStateModel_->recordStates()) {
            const auto known = syncStateModel_->knownVersion(videoID);
            if (!known || !known->removed || known->milliseconds >= cutoff || syncStateModel_->pendingVersion(videoID))
                continue;
            if (auto record = syncStateModel_->recordFromCloudKitStateForVideoID(videoID)) {
                records.push_back(std::move(*record));
                videoIDs.push_back(videoID);
            }
        }
    });
    if (records.empty()) return;
    auto operation = std::make_shared<cloud::PurgeRecordsOperation>(zoneID(), std::move(records));
    std::weak_ptr<OVLVideoQueueCloudSync> weak = weak_from_this();
    operation->purgeRecordsCompletionBlock = [weak, videoIDs](const std::optional<cloud::CloudError>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (error) {
            foundation::logf(foundation::LogLevel::Error, "purgeExpiredRemovals - error %s",
                             error->description().c_str());
            return;
        }
        // A record changed since stayed: the next pull brings it as news.
        self->internalSyncDispatchQueue_.sync([&] {
            if (!self->syncStateModel_) return;
            for (auto videoID : videoIDs)
                if (!self->syncStateModel_->pendingVersion(videoID))
                    self->syncStateModel_->removeCloudKitStateForVideoID(videoID);
        });
    };
    attachCloudOperation(operation);
    operationQueue_.addOperation(operation);
}

void OVLVideoQueueCloudSync::beginFullReadAfterPurge()
{
    fullReadAfterPurge_ = true;
    readInFullRead_.clear();
}

void OVLVideoQueueCloudSync::noteReadInFullRead(std::int32_t videoID)
{
    if (fullReadAfterPurge_) readInFullRead_.insert(videoID);
}

std::vector<std::int32_t> OVLVideoQueueCloudSync::endFullReadAfterPurge()
{
    std::vector<std::int32_t> changed;
    if (!fullReadAfterPurge_ || !syncStateModel_) return changed;
    fullReadAfterPurge_ = false;
    std::vector<std::int32_t> gone;
    for (const auto& [videoID, state] : syncStateModel_->recordStates())
        if (!readInFullRead_.contains(videoID)) gone.push_back(videoID);
    readInFullRead_.clear();
    OVLVideoQueueMerge merge(*syncStateModel_, collector(changed));
    for (auto videoID : gone) merge.pulledDeletion(videoID);
    return changed;
}

}  // namespace ovl
