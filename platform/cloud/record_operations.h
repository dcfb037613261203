#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/cloud/database_operation.h"
#include "platform/cloud/record.h"
#include "platform/cloud/tokens.h"

namespace cloud {

// Saves and deletes records, all or nothing. When any item fails nothing is
// written: each saved record gets its own error (server record changed with
// the server's record, unknown item, zone not found) or batch request failed,
// and the overall error is a partial failure holding every item's error by
// RecordID::key(), deletions included.
class ModifyRecordsOperation : public DatabaseOperation {
public:
    ModifyRecordsOperation(std::vector<Record> recordsToSave, std::vector<RecordID> recordIDsToDelete)
        : recordsToSave(std::move(recordsToSave)), recordIDsToDelete(std::move(recordIDsToDelete))
    {
    }
    std::vector<Record> recordsToSave;
    std::vector<RecordID> recordIDsToDelete;
    std::function<void(const Record&, const std::optional<CloudError>&)> perRecordCompletionBlock;
    std::function<void(const std::vector<Record>& saved, const std::vector<RecordID>& deleted,
                       const std::optional<CloudError>&)>
        modifyRecordsCompletionBlock;

protected:
    void main() override;
};

// Every change of a zone after a change token, oldest first, one page at a
// time: when moreComing() is true, fetch again from the new token.
class FetchRecordChangesOperation : public DatabaseOperation {
public:
    FetchRecordChangesOperation(ZoneID recordZoneID, std::optional<ServerChangeToken> previousServerChangeToken)
        : recordZoneID(std::move(recordZoneID)), previousServerChangeToken(std::move(previousServerChangeToken))
    {
    }
    ZoneID recordZoneID;
    std::optional<ServerChangeToken> previousServerChangeToken;
    std::function<void(const Record&)> recordChangedBlock;
    std::function<void(const RecordID&)> recordWithIDWasDeletedBlock;
    std::function<void(const std::optional<ServerChangeToken>&, const std::optional<CloudError>&)>
        fetchRecordChangesCompletionBlock;
    bool moreComing() const { return moreComing_; }
    // The change token expired because records were purged that it had not seen.
    bool tokenWasPurged() const { return tokenWasPurged_; }

protected:
    void main() override;

private:
    bool moreComing_ = false;
    bool tokenWasPurged_ = false;
};

// Purges records of a zone: each goes, without a trace in the zone's
// history, while the server still holds the change tag it carries (a record
// changed since stays). A device whose change token lies before a purged
// record's last change gets the token expired on its next fetch
// (FetchRecordChangesOperation::tokenWasPurged) and reads the whole zone.
class PurgeRecordsOperation : public DatabaseOperation {
public:
    PurgeRecordsOperation(ZoneID recordZoneID, std::vector<Record> records)
        : recordZoneID(std::move(recordZoneID)), records(std::move(records))
    {
    }
    ZoneID recordZoneID;
    std::vector<Record> records;
    std::function<void(const std::optional<CloudError>&)> purgeRecordsCompletionBlock;

protected:
    void main() override;
};

}  // namespace cloud
