#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/cloud/account_store.h"
#include "platform/cloud/postgres_connection.h"

namespace cloud {

// An account's database in a PostgreSQL database shared by all accounts
// (set up by PostgresCloudAdministration): the device connects as the
// account's own role (roleOfAccount), and row-level security keeps it to that account's
// rows. Each account has its own numbered history: a modify locks the
// account's row, so changes commit in the order of their numbers and a
// reader never passes a number that commits later. A lost connection is
// opened again on the next call; the call that met the loss throws
// StoreError Unreachable.
class PostgresAccountStore : public AccountStore {
public:
    // Connects and makes the account's identity when it has none yet.
    explicit PostgresAccountStore(detail::PostgresLogin login);

    std::string location() const override;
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
    // LISTEN on the account's channel, on a connection of its own.
    std::unique_ptr<ChangeWatcher> watchChanges(std::function<void()> changed) override;

    // Requests sent to the server so far (benchmarks count them).
    std::int64_t roundTrips() const { return connection_.roundTrips(); }
    // The notification channel of an account's role.
    static std::string channelOfAccount(const std::string& role);
    // The role an account's devices connect as: derived from the account's
    // name by a one-way hash, so a list of the server's roles names no
    // account (one who guesses a name can still test it).
    static std::string roleOfAccount(const std::string& account);

private:
    template <class Work>
    auto locked(Work&& work);

    const detail::PostgresLogin login_;
    std::mutex mutex_;
    detail::PostgresConnection connection_;
    std::string identity_;
};

// Every account in one PostgreSQL database at `address`; each account's
// password comes from `password` (the keychain), never from the address.
class PostgresBackend : public StoreBackend {
public:
    using PasswordSource = std::function<std::optional<std::string>(const std::string& account)>;
    PostgresBackend(std::string address, PasswordSource password);
    std::shared_ptr<AccountStore> open(const std::string& account) const override;

private:
    std::string address_;
    PasswordSource password_;
};

}  // namespace cloud
