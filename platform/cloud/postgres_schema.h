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
class PostgresCloudAdministration {
public:
    explicit PostgresCloudAdministration(detail::PostgresLogin administrator);

    // Creates the schema, its tables, policies and the notification trigger
    // when missing (safe to run again, also from several processes at once).
    void installSchema();
    // Creates the account's login role, or gives it the new password. The
    // password goes to the server as a SCRAM verifier made here, never as text.
    void createAccount(const std::string& account, const std::string& password);

private:
    detail::PostgresConnection connection_;
};

}  // namespace cloud
