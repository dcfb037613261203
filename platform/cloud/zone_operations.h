/*
 * Declares four database operations that fetch or save record zones and subscriptions. Each
 * derives from DatabaseOperation and overrides the protected main(); its inputs, where it has any,
 * and its completion block are public fields. Every completion block takes the results together
 * with an optional CloudError, so a caller can be handed both at once.
 */
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/database_operation.h"
#include "platform/cloud/record_zone.h"

namespace cloud {

// Fetches zones by ID. Zones that do not exist make a partial failure whose
// item error (by ZoneID::key()) is zone not found; the others are delivered.
class FetchRecordZonesOperation : public DatabaseOperation {
public:
    explicit FetchRecordZonesOperation(std::vector<ZoneID> recordZoneIDs) : recordZoneIDs(std::move(recordZoneIDs)) {}
    std::vector<ZoneID> recordZoneIDs;
    // Keyed by the zone's ID, so ZoneID must keep a strict ordering for std::map to work.
    std::function<void(const std::map<ZoneID, RecordZone>&, const std::optional<CloudError>&)>
        fetchRecordZonesCompletionBlock;

protected:
    void main() override;
};

class ModifyRecordZonesOperation : public DatabaseOperation {
public:
    std::vector<RecordZone> recordZonesToSave;
    std::function<void(const std::vector<RecordZone>& saved, const std::optional<CloudError>&)>
        modifyRecordZonesCompletionBlock;

protected:
    void main() override;
};

class FetchSubscriptionsOperation : public DatabaseOperation {
public:
    // Gives shared ownership of the operation; the class adds no list of IDs that would narrow the
    // fetch.
    static std::shared_ptr<FetchSubscriptionsOperation> fetchAllSubscriptionsOperation();
    std::function<void(const std::map<std::string, Subscription>&, const std::optional<CloudError>&)>
        fetchSubscriptionCompletionBlock;

protected:
    void main() override;
};

class ModifySubscriptionsOperation : public DatabaseOperation {
public:
    std::vector<Subscription> subscriptionsToSave;
    std::function<void(const std::vector<Subscription>& saved, const std::optional<CloudError>&)>
        modifySubscriptionsCompletionBlock;

protected:
    void main() override;
};

}  // namespace cloud
