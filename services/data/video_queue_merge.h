#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/data/video_queue_cloud_sync_state_model.h"

namespace ovl {

// The merge rule of the synced queues. Every change of a video, on any
// device, is a version: queued at a date or removed at a date. Of all the
// versions of one video the one with the later date wins, whatever order they
// arrive in and however the devices' clocks differ; in the same millisecond a
// removal wins. A toggle the viewer makes (removing a shown entry, adding one
// not shown) is dated after the version of the other kind the device holds,
// so the viewer's latest toggle wins on the device that made it, whatever its
// clock says. The server only ever moves a record to a version that wins
// over the one it holds (a device saves only with the change tag of the
// version it compared against), so every device that has pulled to the end
// holds the winning version of every video.
//
// Works on a syncer's state: the pending versions (local changes not yet on
// the server) and the known versions (what the server held when this device
// last heard of each record, with the record's system fields). Changes the
// merge makes to the local queue go through `apply`.
class OVLVideoQueueMerge {
public:
    using Apply = std::function<void(std::int32_t videoID, const OVLQueueEntryVersion& version)>;

    OVLVideoQueueMerge(OVLVideoQueueCloudSyncStateModel& state, Apply apply) : state_(state), apply_(std::move(apply))
    {
    }

    // A change made on this device, as it is kept. A toggle (a removal of a
    // shown entry, an addition of one not shown) that would lose against the
    // version the device holds (its pending one, else the known one) of the
    // other kind is dated a millisecond after it and applied. A re-dating
    // that loses against the device's own pending change leaves that one,
    // applied again.
    OVLQueueEntryVersion localChange(std::int32_t videoID, const OVLQueueEntryVersion& version, bool toggle);

    struct Save {
        std::int32_t videoID;
        OVLQueueEntryVersion version;
        std::optional<std::string> encodedSystemFields;  // none: a record new to the server
    };
    // The pending versions that win over the known ones, to be saved; a
    // pending version that loses is dropped and the known one applied.
    std::vector<Save> saves();

    // The server took the version; its record now has these system fields.
    void saved(std::int32_t videoID, const OVLQueueEntryVersion& version, const std::string& encodedSystemFields);
    // The server holds another version than the one the save compared with.
    void conflicted(std::int32_t videoID, const OVLQueueEntryVersion& serverVersion,
                    const std::string& encodedSystemFields);
    // The record the save named is gone from the server: save it as new.
    void recordIsGone(std::int32_t videoID);

    // A record pulled from the server.
    void pulled(std::int32_t videoID, const OVLQueueEntryVersion& version, const std::string& encodedSystemFields);
    // A pulled record without a date: queued at `now` on this device and
    // saved back with that date, unless a local change is pending.
    void pulledWithoutDate(std::int32_t videoID, const std::string& encodedSystemFields, std::int64_t nowMilliseconds);
    // A record deleted from the server: removed in the millisecond of the
    // last known version (a removal wins in its own millisecond).
    void pulledDeletion(std::int32_t videoID);

    // What a queue bounded to `maximum` entries holds: the latest-dated of
    // the videos the merged versions (the pending one, else the known one)
    // hold queued, at the same date the higher video ID, as the queue
    // trims. An entry beyond the bound is out of sight only, never removed:
    // its version stays queued, so it comes back when a newer one goes.
    std::map<std::int32_t, std::int64_t> boundedEntries(std::size_t maximum) const;

private:
    void learn(std::int32_t videoID, const OVLQueueEntryVersion& version, std::optional<std::string> fields);
    void settle(std::int32_t videoID);

    OVLVideoQueueCloudSyncStateModel& state_;
    Apply apply_;
};

}  // namespace ovl
