#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cloud/cloud_error.h"
#include "platform/cloud/record.h"
#include "platform/cloud/record_zone.h"

namespace cloud {

// A failure of the account's database itself (not of an item).
struct StoreError : std::runtime_error {
    enum class Kind {
        Failure,      // the request failed: the operation ends with an internal error
        Damaged,      // the database is not one or is damaged
        Unreachable,  // the connection to the database is gone: a network error, tried again later
    };
    StoreError(const std::string& what, Kind kind) : std::runtime_error(what), kind(kind) {}
    Kind kind;
};

// Calls its function (on a thread of its own) whenever another connection,
// also of another process or machine, may have committed to the account.
class ChangeWatcher {
public:
    virtual ~ChangeWatcher() = default;
};

// The private database of one account, as one device reaches it. Every
// change gets the next number of the account's history; change tokens are
// positions in that history, change tags name the change that wrote a record.
// Thread-safe; every call throws StoreError when the database fails.
class AccountStore {
public:
    virtual ~AccountStore() = default;

    // Names the database: two stores of one location reach the same account.
    virtual std::string location() const = 0;
    // The account's identity, made when the account's database was created.
    virtual std::string identity() = 0;
    // The number of the latest change (0 when there is none).
    virtual std::int64_t latestSequence() = 0;

    virtual bool hasZone(const ZoneID& zone) = 0;
    virtual void saveZone(const ZoneID& zone) = 0;
    virtual std::vector<Subscription> subscriptions() = 0;
    virtual void saveSubscription(const Subscription& subscription) = 0;

    struct ModifyResult {
        std::vector<Record> saved;  // with their new change tags
        std::vector<RecordID> deleted;
        std::map<std::string, CloudError> itemErrors;  // by item key; nothing was written when not empty
    };
    // All or nothing: a save of a record that the server holds needs the
    // server's change tag (else server record changed, with the server's
    // record); a save carrying a tag of a record that is gone, and a delete of
    // a record that is gone, are unknown items; a record of a zone that does
    // not exist is zone not found.
    virtual ModifyResult modifyRecords(const std::vector<Record>& saves, const std::vector<RecordID>& deletes,
                                       const std::string& deviceIdentifier) = 0;

    struct ChangePage {
        std::vector<Record> changed;
        std::vector<RecordID> deleted;
        std::int64_t token = 0;
        bool moreComing = false;
        bool tokenExpired = false;  // `since` lies beyond the account's history, or before a purge
        bool tokenPurged = false;   // expired because records it had not seen were purged since
    };
    // The zone's changes after `since` (all when nothing), oldest first, at
    // most `limit`; nothing when the zone does not exist.
    virtual std::optional<ChangePage> fetchChanges(const ZoneID& zone, std::optional<std::int64_t> since,
                                                   int limit) = 0;

    // Removes the records from the zone, each only while it still holds the
    // change tag given, and leaves no trace of them in the history: a fetch
    // from a token before the last change of a purged record reports the
    // token expired (tokenPurged), so that device reads the whole zone again.
    virtual void purgeRecords(const ZoneID& zone, const std::vector<Record>& records) = 0;

    // The zones changed by other devices after `since`; `latest` becomes the
    // number of the last change looked at.
    virtual std::vector<ZoneID> zonesChangedByOthers(std::int64_t since, const std::string& deviceIdentifier,
                                                     std::int64_t& latest) = 0;

    // Starts watching for commits of other connections.
    virtual std::unique_ptr<ChangeWatcher> watchChanges(std::function<void()> changed) = 0;
};

// Where the accounts' databases live: opens the database of one account.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    // The account's database, or null when it cannot be reached now (the
    // reason is logged; it is tried again on a later call).
    virtual std::shared_ptr<AccountStore> open(const std::string& account) const = 0;
};

}  // namespace cloud
