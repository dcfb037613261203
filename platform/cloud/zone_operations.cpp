/*
 * Runs the zone and subscription operations against the account store. Each main() gathers its
 * results in a local variable inside the function given to withStore(), then hands them to the
 * completion block, if one is set, together with whatever error came back. The block is therefore
 * called after a failure too.
 */
#include "platform/cloud/zone_operations.h"

namespace cloud {

void FetchRecordZonesOperation::main()
{
    std::map<ZoneID, RecordZone> found;
    std::map<std::string, CloudError> missing;
    auto error = withStore([&](AccountStore& store) {
        for (const auto& id : recordZoneIDs) {
            if (store.hasZone(id)) found.emplace(id, RecordZone{id});
            else missing.emplace(id.key(), CloudError::make(CloudErrorCode::ZoneNotFound, "Zone does not exist"));
        }
    });
    // A store error takes precedence over missing zones. If A exists and B does not, the block
    // gets A along with a PartialFailure that holds ZoneNotFound under B's key.
    if (!error && !missing.empty()) {
        error = CloudError::make(CloudErrorCode::PartialFailure, "Some zones were not found");
        error->partialErrorsByItemID = std::make_shared<const std::map<std::string, CloudError>>(std::move(missing));
    }
    if (fetchRecordZonesCompletionBlock) fetchRecordZonesCompletionBlock(found, error);
}

void ModifyRecordZonesOperation::main()
{
    std::vector<RecordZone> saved;
    auto error = withStore([&](AccountStore& store) {
        for (const auto& zone : recordZonesToSave) {
            store.saveZone(zone.zoneID);
            saved.push_back(zone);
        }
    });
    // If the third save fails, two zones are already listed; the block gets an empty list, but
    // nothing here undoes those two store calls.
    if (error) saved.clear();
    if (modifyRecordZonesCompletionBlock) modifyRecordZonesCompletionBlock(saved, error);
}

std::shared_ptr<FetchSubscriptionsOperation> FetchSubscriptionsOperation::fetchAllSubscriptionsOperation()
{
    return std::make_shared<FetchSubscriptionsOperation>();
}

void FetchSubscriptionsOperation::main()
{
    std::map<std::string, Subscription> all;
    auto error = withStore([&](AccountStore& store) {
        // emplace keeps the first subscription should an ID occur twice.
        for (auto& subscription : store.subscriptions()) all.emplace(subscription.subscriptionID, subscription);
    });
    if (fetchSubscriptionCompletionBlock) fetchSubscriptionCompletionBlock(all, error);
}

void ModifySubscriptionsOperation::main()
{
    std::vector<Subscription> saved;
    auto error = withStore([&](AccountStore& store) {
        for (const auto& subscription : subscriptionsToSave) {
            store.saveSubscription(subscription);
            saved.push_back(subscription);
        }
    });
    // As with zones, an error means no subscription is reported as saved.
    if (error) saved.clear();
    if (modifySubscriptionsCompletionBlock) modifySubscriptionsCompletionBlock(saved, error);
}

}  // namespace cloud
