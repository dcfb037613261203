#pragma once

#include <string>

#include "platform/cloud/postgres_connection.h"

namespace cloud {

// Sets up a PostgreSQL database for the cloud accounts, connected as a role
// that may create schemas and roles. All accounts share the tables of the
// schema "ovl_cloud"; every row carries its account's role name, and
// row-level security shows and lets change only the rows of the connected
// role, so a device signed in to one account can neither read nor change
// another's, whatever it sends. Account roles are members of
// "ovl_cloud_accounts", which holds the table privileges; they own nothing.
// Installed by a superuser, the database's statistics are the
// administrator's only. Any role may NOTIFY any channel: a notice carries
// nothing, and one sent by another account costs the listening devices one
// look at their own account's history, which finds nothing new.
class PostgresCloudAdministration {
public:
    explicit PostgresCloudAdministration(detail::PostgresLogin administrator);

    // Creates the schema, its tables, policies and the notification trigger
    // when missing (safe to run again, also from several processes at once).
    void installSchema();
    // Creates the account's login role (PostgresAccountStore::roleOfAccount),
    // or gives it the new password, allowing it at most `connectionLimit`
    // connections at once (each device holds two). A role of an earlier
    // version, named after the account, is renamed with its rows. The
    // password goes to the server as a SCRAM verifier made here, never as text.
    void createAccount(const std::string& account, const std::string& password,
                       int connectionLimit = kConnectionLimitPerAccount);
    static constexpr int kConnectionLimitPerAccount = 16;

private:
    void adoptRoleNamedAfter(const std::string& account, const std::string& roleName);

    detail::PostgresConnection connection_;
};

}  // namespace cloud
