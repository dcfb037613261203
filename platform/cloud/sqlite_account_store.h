#pragma once

#include <mutex>
#include <string>

#include "platform/cloud/account_store.h"
#include "platform/cloud/sqlite_statement.h"

namespace cloud {

// An account's database as one SQLite file that every device signed in to
// the account opens (devices of one machine), each through its own store.
// Throws detail::SqliteError when the file itself fails.
class SqliteAccountStore : public AccountStore {
public:
    // Opens or creates the file, waiting at most `openWaitMilliseconds` for a
    // lock another connection holds. A new file takes the identity kept beside
    // the account's earlier file ("<file>.identity"), so an account whose file
    // had to be replaced stays the same account for its devices.
    explicit SqliteAccountStore(const std::string& path, int openWaitMilliseconds = 250);

    const std::string& path() const { return path_; }
    std::string location() const override { return path_; }
    std::string identity() override;
    std::int64_t latestSequence() override;
    bool hasZone(const ZoneID& zone) override;
    void saveZone(const ZoneID& zone) override;
    std::vector<Subscription> subscriptions() override;
    void saveSubscription(const Subscription& subscription) override;
    ModifyResult modifyRecords(const std::vector<Record>& saves, const std::vector<RecordID>& deletes,
                               const std::string& deviceIdentifier) override;
    std::optional<ChangePage> fetchChanges(const ZoneID& zone, std::optional<std::int64_t> since, int limit) override;
    void purgeRecords(const ZoneID& zone, const std::vector<Record>& records) override;
    std::vector<ZoneID> zonesChangedByOthers(std::int64_t since, const std::string& deviceIdentifier,
                                             std::int64_t& latest) override;
    // SQLite's data version of the file, polled.
    std::unique_ptr<ChangeWatcher> watchChanges(std::function<void()> changed) override;

private:
    std::optional<Record> serverRecord(const RecordID& id);
    std::int64_t appendChange(const ZoneID& zone, const std::string& deviceIdentifier);

    std::string path_;
    std::mutex mutex_;
    detail::SqliteConnection connection_;
};

// Each account is one file "<account>.sqlite" in a directory; account names
// are percent-escaped into file names, so no name reaches outside it.
class SqliteBackend : public StoreBackend {
public:
    explicit SqliteBackend(std::string directory) : directory_(std::move(directory)) {}
    const std::string& directory() const { return directory_; }
    std::string pathOfAccount(const std::string& account) const;
    // A file that is not a database, or is damaged, is set aside as
    // "<file>.corrupt" (with its journal files) and the account starts again
    // from a new file of the same identity. A file that stays locked gives
    // nothing now.
    std::shared_ptr<AccountStore> open(const std::string& account) const override;

private:
    std::string directory_;
};

}  // namespace cloud
