#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/data/object_model.h"
#include "services/data/ordered_id_set.h"
#include "services/data/user_data_protocol.h"
#include "platform/cloud/record.h"
#include "platform/cloud/tokens.h"

namespace ovl {

// One device's last word on one queued video: queued at a date, or removed
// at a date, in milliseconds since 1970. Records and files of earlier
// versions hold whole seconds, which read as their first millisecond.
struct OVLQueueEntryVersion {
    std::int64_t milliseconds = 0;
    bool removed = false;

    // The merge order: the later millisecond wins; in the same millisecond a
    // removal wins over a queued entry.
    bool supersedes(const OVLQueueEntryVersion& other) const
    {
        if (milliseconds != other.milliseconds) return milliseconds > other.milliseconds;
        return removed && !other.removed;
    }
    bool operator==(const OVLQueueEntryVersion&) const = default;
};

// What one cloud syncer remembers between launches: the local changes not
// yet pushed, the zone's last change token, the cloud identity the state was
// built under, and the system fields of every record known from the server.
// Beside the pending IDs it keeps each pending change's version
// ("toSyncVersionDictionaries") and beside each record's system fields the
// version the server held ("removed", and the date as "milliseconds" and, for
// earlier readers, in whole seconds as "date"), which the merge rule
// (video_queue_merge.h) compares.
// Not thread-safe: its syncer uses it on its sync queue only.
class OVLVideoQueueCloudSyncStateModel : public OVLObjectModel, public OVLUserDataProtocol {
    FOUNDATION_OBJECT(OVLVideoQueueCloudSyncStateModel)
public:
    static std::shared_ptr<OVLVideoQueueCloudSyncStateModel> initWithName(const std::string& name);

    const KeyMap& dictionaryKeyMap() const override;
    const KeySet& requiredKeys() const override;

    std::string name() const override { return name_.value_or(""); }
    foundation::Value dictionaryRepresentation() const override { return OVLObjectModel::dictionaryRepresentation(); }

    OrderedIDSet& toSyncAddedChangedVideoIDs() { return added_; }
    OrderedIDSet& toSyncRemovedVideoIDs() { return removed_; }
    const OrderedIDSet& toSyncAddedChangedVideoIDs() const { return added_; }
    const OrderedIDSet& toSyncRemovedVideoIDs() const { return removed_; }
    std::vector<std::int32_t> toSyncAddedChangedVideoIDArray() const { return added_.array(); }
    void setToSyncAddedChangedVideoIDArray(const std::vector<std::int32_t>& ids) { added_ = OrderedIDSet(ids); }
    std::vector<std::int32_t> toSyncRemovedVideoIDArray() const { return removed_.array(); }
    void setToSyncRemovedVideoIDArray(const std::vector<std::int32_t>& ids) { removed_ = OrderedIDSet(ids); }

    const std::optional<std::string>& encodedServerChangeToken() const { return encodedServerChangeToken_; }
    const std::optional<std::string>& encodedUbiquityIdentityToken() const { return encodedUbiquityIdentityToken_; }
    std::optional<cloud::ServerChangeToken> serverChangeToken() const;
    void setServerChangeToken(const std::optional<cloud::ServerChangeToken>& token);
    std::optional<cloud::IdentityToken> ubiquityIdentityToken() const;
    void setUbiquityIdentityToken(const std::optional<cloud::IdentityToken>& token);

    const std::map<std::int32_t, foundation::Dictionary>& recordStates() const { return recordStates_; }
    foundation::Array recordStateDictionaries() const;
    void setRecordStateDictionaries(const foundation::Array& dictionaries);

    // Keeps the record's system fields for the video (replacing earlier ones).
    void addCloudKitStateFromRecord(const cloud::Record* record, std::int32_t videoID);
    std::optional<cloud::Record> recordFromCloudKitStateForVideoID(std::int32_t videoID) const;
    void removeCloudKitStateForVideoID(std::int32_t videoID) { recordStates_.erase(videoID); }

    // Pending changes with their versions, in the order first recorded
    // (additions first, then removals). A pending ID read from a file
    // without versions has millisecond 0.
    std::vector<std::int32_t> pendingVideoIDs() const;
    std::optional<OVLQueueEntryVersion> pendingVersion(std::int32_t videoID) const;
    void setPendingVersion(std::int32_t videoID, const OVLQueueEntryVersion& version);
    void dropPendingVersion(std::int32_t videoID);
    foundation::Array toSyncVersionDictionaries() const;
    void setToSyncVersionDictionaries(const foundation::Array& dictionaries);

    // The version the server held when this device last heard of the
    // record, and the record's encoded system fields (none once it is gone).
    std::optional<OVLQueueEntryVersion> knownVersion(std::int32_t videoID) const;
    std::optional<std::string> knownSystemFields(std::int32_t videoID) const;
    void setKnownRecord(std::int32_t videoID, const OVLQueueEntryVersion& version,
                        std::optional<std::string> encodedSystemFields);

private:
    std::optional<std::string> name_;
    OrderedIDSet added_;
    OrderedIDSet removed_;
    std::map<std::int32_t, std::int64_t> pendingMilliseconds_;
    std::optional<std::string> encodedServerChangeToken_;
    std::optional<std::string> encodedUbiquityIdentityToken_;
    std::map<std::int32_t, foundation::Dictionary> recordStates_;
};

}  // namespace ovl
