/*
 * Runs the record requests of a database against its account store and reports the outcome through
 * optional callbacks. Each operation does its store work inside withStore, which yields an error
 * or nothing, then turns the store's answer into cloud errors where needed. The callbacks for
 * single items come first and the completion callback last.
 */
#include "platform/cloud/record_operations.h"

namespace cloud {

void ModifyRecordsOperation::main()
{
    AccountStore::ModifyResult result;
    auto error = withStore([&](AccountStore& store) {
        result = store.modifyRecords(recordsToSave, recordIDsToDelete, database->device()->identifier());
    });
    // The store reports refused items in its result and not as a failure of the call, so they are
    // turned into one partial failure here.
    if (!error && !result.itemErrors.empty()) {
        error = CloudError::make(CloudErrorCode::PartialFailure, "Some records could not be modified");
        error->partialErrorsByItemID =
            std::make_shared<const std::map<std::string, CloudError>>(std::move(result.itemErrors));
    }
    if (perRecordCompletionBlock) {
        if (error) {
            for (const auto& record : recordsToSave) {
                // A record without an error of its own was held back by the batch. Errors of
                // deletions reach the caller only through the overall error, since this callback
                // covers saves.
                auto own = error->errorForItem(record.recordID().key());
                perRecordCompletionBlock(record, own ? *own
                                                     : CloudError::make(CloudErrorCode::BatchRequestFailed,
                                                                        "Another record of the batch failed"));
            }
        } else {
            for (const auto& record : result.saved) perRecordCompletionBlock(record, std::nullopt);
        }
    }
    // Skipped for an empty batch, which changed nothing that could be announced.
    if (!error && (!result.saved.empty() || !result.deleted.empty())) announceCommit();
    if (modifyRecordsCompletionBlock) modifyRecordsCompletionBlock(result.saved, result.deleted, error);
}

void FetchRecordChangesOperation::main()
{
    std::optional<AccountStore::ChangePage> page;
    auto error = withStore([&](AccountStore& store) {
        // Without a token, since stays empty and the store reads the zone from its beginning.
        std::optional<std::int64_t> since;
        if (previousServerChangeToken) since = previousServerChangeToken->sequence();
        page = store.fetchChanges(recordZoneID, since, database->device()->fetchChangesPageSize());
    });
    // The store answers an unknown zone with no page at all, whereas a zone without changes gives
    // an empty page.
    if (!error && !page) error = CloudError::make(CloudErrorCode::ZoneNotFound, "Zone does not exist");
    if (!error && page->tokenExpired) {
        error = CloudError::make(CloudErrorCode::ChangeTokenExpired, "The change token is not known to the server");
        // Set before the completion callback runs, so the callback can ask tokenWasPurged() why
        // the token expired.
        tokenWasPurged_ = page->tokenPurged;
    }
    if (error) {
        if (fetchRecordChangesCompletionBlock) fetchRecordChangesCompletionBlock(std::nullopt, error);
        return;
    }
    // All changed records of the page are reported before its deletions, whatever their order in
    // the history.
    for (const auto& record : page->changed)
        if (recordChangedBlock) recordChangedBlock(record);
    for (const auto& id : page->deleted)
        if (recordWithIDWasDeletedBlock) recordWithIDWasDeletedBlock(id);
    // Set before the completion callback, which can then decide whether to fetch the next page
    // from the new token.
    moreComing_ = page->moreComing;
    if (fetchRecordChangesCompletionBlock) fetchRecordChangesCompletionBlock(ServerChangeToken(page->token), std::nullopt);
}

void PurgeRecordsOperation::main()
{
    // Records that the store keeps because they have changed since are not reported: no error
    // means only that the call went through.
    auto error = withStore([&](AccountStore& store) { store.purgeRecords(recordZoneID, records); });
    if (purgeRecordsCompletionBlock) purgeRecordsCompletionBlock(error);
}

}  // namespace cloud
