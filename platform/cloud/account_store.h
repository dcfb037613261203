#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/cloud_error.h"
#include "platform/cloud/record.h"
#include "platform/cloud/record_zone.h"
#include "platform/cloud/sqlite_statement.h"

namespace cloud {

// The private database of one account: one SQLite file that every device
// signed in to the account opens, each through its own AccountStore. Every
// change gets the next number of the account's history; change tokens are
// positions in that history, change tags name the change that wrote a record.
// Thread-safe; throws detail::SqliteError when the file itself fails.
class AccountStore {
public:
    // Opens or creates the file, waiting at most `openWaitMilliseconds` for a
    // lock another connection holds. A new file takes the identity kept beside
    // the account's earlier file ("<file>.identity"), so an account whose file
    // had to be replaced stays the same account for its devices.
    explicit AccountStore(const std::string& path, int openWaitMilliseconds = 250);

    const std::string& path() const { return path_; }
    // The account's identity, made when the file was created.
    std::string identity();
    // The number of the latest change (0 when there is none).
    std::int64_t latestSequence();

    bool hasZone(const ZoneID& zone);
    void saveZone(const ZoneID& zone);
    std::vector<Subscription> subscriptions();
    void saveSubscription(const Subscription& subscription);

    struct ModifyResult {
        std::vector<Record> saved;  // with their new change tags
        std::vector<RecordID> deleted;
        std::map<std::string, CloudError> itemErrors;  // by item key; nothing was written when not empty
    };
    // All or nothing: a save of a record that the server holds needs the
    // server's change tag (else server record changed, with the server's
    // record); a save carrying a tag of a record that is gone, and a delete of
    // a record that is gone, are unknown items.
    ModifyResult modifyRecords(const std::vector<Record>& saves, const std::vector<RecordID>& deletes,
                               const std::string& deviceIdentifier);

    struct ChangePage {
        std::vector<Record> changed;
        std::vector<RecordID> deleted;
        std::int64_t token = 0;
        bool moreComing = false;
        bool tokenExpired = false;  // `since` lies beyond this file's history
    };
    // The zone's changes after `since` (all when nothing), oldest first, at
    // most `limit`; nothing when the zone does not exist.
    std::optional<ChangePage> fetchChanges(const ZoneID& zone, std::optional<std::int64_t> since, int limit);

    // The zones changed by other devices after `since`; `latest` becomes the
    // number of the last change looked at.
    std::vector<ZoneID> zonesChangedByOthers(std::int64_t since, const std::string& deviceIdentifier,
                                             std::int64_t& latest);

private:
    std::optional<Record> serverRecord(const RecordID& id);
    std::int64_t appendChange(const ZoneID& zone, const std::string& deviceIdentifier);

    std::string path_;
    std::mutex mutex_;
    detail::SqliteConnection connection_;
};

}  // namespace cloud
