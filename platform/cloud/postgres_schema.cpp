/*
 * Prepares a shared PostgreSQL database for many accounts and creates the login role of each. One
 * SQL script builds the tables, row policies, grants and change trigger, while account creation
 * sends its statements one by one; both run in a transaction over the same connection, so a
 * failure part way undoes roles and tables alike. The schema must be installed before an account
 * is created, because account creation grants a role and may update tables that the script makes.
 * Names and the password verifier are built into statement text after quoting by libpq, since role
 * statements take no parameters.
 */
#include "platform/cloud/postgres_schema.h"

#include <memory>

#include <libpq-fe.h>

#include "platform/cloud/postgres_account_store.h"

namespace cloud {

namespace {

// Run in one transaction under an advisory lock, so that two processes
// setting up the same database do not trip over each other.
constexpr const char* kSchema = R"(
SELECT pg_advisory_xact_lock(4242001);
CREATE SCHEMA IF NOT EXISTS ovl_cloud;
DO $$ BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'ovl_cloud_accounts') THEN
        CREATE ROLE ovl_cloud_accounts NOLOGIN;
    END IF;
END $$;
CREATE TABLE IF NOT EXISTS ovl_cloud.accounts (account TEXT PRIMARY KEY DEFAULT current_user,
    identity TEXT NOT NULL, last_seq BIGINT NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS ovl_cloud.zones (account TEXT NOT NULL DEFAULT current_user, zone_name TEXT NOT NULL,
    owner_name TEXT NOT NULL, PRIMARY KEY (account, zone_name, owner_name));
CREATE TABLE IF NOT EXISTS ovl_cloud.subscriptions (account TEXT NOT NULL DEFAULT current_user,
    subscription_id TEXT NOT NULL, zone_name TEXT NOT NULL, owner_name TEXT NOT NULL, options INTEGER NOT NULL,
    content_available BOOLEAN NOT NULL, PRIMARY KEY (account, subscription_id));
CREATE TABLE IF NOT EXISTS ovl_cloud.changes (account TEXT NOT NULL DEFAULT current_user, seq BIGINT NOT NULL,
    zone_name TEXT NOT NULL, owner_name TEXT NOT NULL, device TEXT NOT NULL, PRIMARY KEY (account, seq));
CREATE TABLE IF NOT EXISTS ovl_cloud.records (account TEXT NOT NULL DEFAULT current_user, zone_name TEXT NOT NULL,
    owner_name TEXT NOT NULL, record_name TEXT NOT NULL, record_type TEXT NOT NULL, fields TEXT NOT NULL,
    seq BIGINT NOT NULL, PRIMARY KEY (account, zone_name, owner_name, record_name));
CREATE INDEX IF NOT EXISTS records_by_seq ON ovl_cloud.records (account, zone_name, owner_name, seq);
CREATE TABLE IF NOT EXISTS ovl_cloud.tombstones (account TEXT NOT NULL DEFAULT current_user,
    zone_name TEXT NOT NULL, owner_name TEXT NOT NULL, record_name TEXT NOT NULL, seq BIGINT NOT NULL,
    PRIMARY KEY (account, zone_name, owner_name, record_name));
CREATE INDEX IF NOT EXISTS tombstones_by_seq ON ovl_cloud.tombstones (account, zone_name, owner_name, seq);
CREATE TABLE IF NOT EXISTS ovl_cloud.purges (account TEXT NOT NULL DEFAULT current_user, zone_name TEXT NOT NULL,
    owner_name TEXT NOT NULL, seq BIGINT NOT NULL, PRIMARY KEY (account, zone_name, owner_name));
DO $$
DECLARE t TEXT;
BEGIN
    FOREACH t IN ARRAY ARRAY['accounts', 'zones', 'subscriptions', 'changes', 'records', 'tombstones',
                           'purges'] LOOP
        EXECUTE format('ALTER TABLE ovl_cloud.%I ENABLE ROW LEVEL SECURITY', t);
        EXECUTE format('ALTER TABLE ovl_cloud.%I FORCE ROW LEVEL SECURITY', t);
        IF NOT EXISTS (SELECT 1 FROM pg_policies WHERE schemaname = 'ovl_cloud' AND tablename = t
                       AND policyname = 'own_account') THEN
            EXECUTE format('CREATE POLICY own_account ON ovl_cloud.%I USING (account = current_user) '
                           'WITH CHECK (account = current_user)', t);
        END IF;
    END LOOP;
END $$;
REVOKE ALL ON SCHEMA ovl_cloud FROM PUBLIC;
GRANT USAGE ON SCHEMA ovl_cloud TO ovl_cloud_accounts;
REVOKE ALL ON ALL TABLES IN SCHEMA ovl_cloud FROM PUBLIC;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA ovl_cloud TO ovl_cloud_accounts;
-- Each account's devices listen on a channel of their own; the notice
-- carries nothing, they read what changed through the account's rows.
CREATE OR REPLACE FUNCTION ovl_cloud.notify_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM pg_notify('ovl_cloud_' || md5(current_user), '');
    RETURN NULL;
END $$;
DROP TRIGGER IF EXISTS changes_notify ON ovl_cloud.changes;
CREATE TRIGGER changes_notify AFTER INSERT ON ovl_cloud.changes
    FOR EACH STATEMENT EXECUTE FUNCTION ovl_cloud.notify_change();
-- The tables are shared, so their statistics (row counts, activity, the
-- sessions of every role) tell one account of the others: in this database
-- they are the administrator's only. pg_stats, the column statistics,
-- already hides tables under row-level security.
DO $$
DECLARE o TEXT;
BEGIN
    IF NOT (SELECT rolsuper FROM pg_roles WHERE rolname = current_user) THEN
        RAISE WARNING 'the cloud accounts can read each other''s statistics: install the schema as a superuser';
        RETURN;
    END IF;
    FOR o IN SELECT c.oid::regclass::text FROM pg_class c WHERE c.relnamespace = 'pg_catalog'::regnamespace
             AND c.relkind = 'v' AND (c.relname LIKE 'pg\_stat\_%' OR c.relname LIKE 'pg\_statio\_%') LOOP
        EXECUTE format('REVOKE SELECT ON %s FROM PUBLIC', o);
    END LOOP;
    FOR o IN SELECT p.oid::regprocedure::text FROM pg_proc p WHERE p.pronamespace = 'pg_catalog'::regnamespace
             AND p.proname LIKE 'pg\_stat\_get\_%' LOOP
        EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', o);
    END LOOP;
    REVOKE SELECT ON pg_catalog.pg_class FROM PUBLIC;
    EXECUTE (SELECT format('GRANT SELECT (%s) ON pg_catalog.pg_class TO PUBLIC', string_agg(quote_ident(attname), ', '))
             FROM pg_attribute WHERE attrelid = 'pg_catalog.pg_class'::regclass AND attnum > 0
             AND attname NOT IN ('reltuples', 'relpages', 'relallvisible'));
END $$;
)";

// Quotes text for direct use in a statement: as an identifier in double quotes or as a literal in
// single quotes, with the quotes included in the result. For example, the identifier a"b becomes
// "a""b". The open connection is needed because libpq quotes according to its character encoding.
std::string escaped(pg_conn* connection, const std::string& text, bool identifier)
{
    char* out = identifier ? PQescapeIdentifier(connection, text.c_str(), text.size())
                           : PQescapeLiteral(connection, text.c_str(), text.size());
    // libpq returns null for text it cannot quote, such as bytes that are invalid in the
    // connection's encoding, and leaves the reason in the connection's error message.
    if (!out) throw StoreError(PQerrorMessage(connection), StoreError::Kind::Failure);
    // The copy has to be made before PQfreemem releases the buffer, which belongs to libpq.
    std::string result(out);
    PQfreemem(out);
    return result;
}

}  // namespace

// Only stores the login; the connection is opened by the first statement or the first call of
// handle().
PostgresCloudAdministration::PostgresCloudAdministration(detail::PostgresLogin administrator)
    : connection_(std::move(administrator))
{
}

// Can be repeated because the script creates what is missing, replaces the function and the
// trigger, and repeats the grants. When the connected role is no superuser, the statistics block
// raises a warning and returns, so the rest of the schema is still committed.
void PostgresCloudAdministration::installSchema()
{
    detail::PostgresTransaction transaction(connection_);
    // The script's first statement takes the advisory lock, which PostgreSQL holds until the
    // transaction ends. A second installer therefore waits there and then finds everything already
    // present.
    connection_.executeScript(kSchema);
    transaction.commit();
}

// Hashes the password on the client, then, under a lock, brings over a role with the older name,
// creates or alters the derived role and grants it the table privileges. Calling it again for an
// existing account replaces its password and connection limit and leaves its rows alone.
void PostgresCloudAdministration::createAccount(const std::string& account, const std::string& password,
                                                int connectionLimit)
{
    const std::string roleName = PostgresAccountStore::roleOfAccount(account);
    pg_conn* connection = connection_.handle();
    // The verifier is computed in this process and allocated by libpq, so it is copied into hashed
    // in quoted form and then freed.
    char* verifier = PQencryptPasswordConn(connection, password.c_str(), roleName.c_str(), "scram-sha-256");
    if (!verifier) throw StoreError(PQerrorMessage(connection), StoreError::Kind::Failure);
    const std::string hashed = escaped(connection, verifier, false);
    PQfreemem(verifier);
    const std::string role = escaped(connection, roleName, true);
    const std::string limit = std::to_string(connectionLimit);
    detail::PostgresTransaction transaction(connection_);
    // Held until the commit, so two calls for the same account cannot both find the role missing
    // and both try to create it. The key differs from the one in the schema script, so this does
    // not wait for an installation.
    connection_.execute("SELECT pg_advisory_xact_lock(4242002)");
    // Must come before the lookup below: a role renamed here is then found under roleName and
    // takes the ALTER branch, which gives it the new password.
    adoptRoleNamedAfter(account, roleName);
    auto existing = connection_.execute("SELECT 1 FROM pg_roles WHERE rolname = $1", {roleName});
    // The ALTER branch sets only login, limit and password and leaves the role's other attributes
    // as they are. The CREATE branch also states the denied privileges, NOBYPASSRLS among them,
    // because a role that bypasses row-level security would see the rows of every account.
    const std::string statement = existing.rows() ? "ALTER ROLE " + role + " WITH LOGIN CONNECTION LIMIT " + limit +
                                                        " PASSWORD " + hashed
                                                  : "CREATE ROLE " + role + " WITH LOGIN NOSUPERUSER NOCREATEDB "
                                                    "NOCREATEROLE NOBYPASSRLS CONNECTION LIMIT " + limit +
                                                        " PASSWORD " + hashed;
    connection_.execute(statement.c_str());
    // Runs for new and existing roles alike; granting a membership the role already has changes
    // nothing.
    connection_.execute(("GRANT ovl_cloud_accounts TO " + role).c_str());
    transaction.commit();
}

// Earlier versions named an account's role after the account: such a role,
// with its rows, becomes the derived role, so the account keeps its data.
void PostgresCloudAdministration::adoptRoleNamedAfter(const std::string& account, const std::string& roleName)
{
    // Finds a row only when a role has the account's plain name, belongs to ovl_cloud_accounts and
    // no role has the derived name yet. The membership test keeps an unrelated role of the same
    // name from being renamed. If both names are equal, the second condition fails and nothing
    // happens.
    auto earlier = connection_.execute(
        "SELECT 1 FROM pg_roles r WHERE r.rolname = $1 AND pg_has_role(r.oid, 'ovl_cloud_accounts', 'MEMBER') "
        "AND NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = $2)",
        {account, roleName});
    if (earlier.rows() == 0) return;
    pg_conn* connection = connection_.handle();
    // A rename keeps the role's memberships, but current_user now yields the new name for its
    // sessions.
    connection_.execute(("ALTER ROLE " + escaped(connection, account, true) + " RENAME TO " +
                         escaped(connection, roleName, true))
                            .c_str());
    // The row policies compare the account column with current_user, so rows still holding the old
    // name would be invisible to the renamed role. The list has to match the tables of the schema
    // script: a table with an account column that is missing here would keep its rows under the
    // old name.
    for (const char* table : {"accounts", "zones", "subscriptions", "changes", "records", "tombstones", "purges"})
        connection_.execute(("UPDATE ovl_cloud." + std::string(table) + " SET account = $2 WHERE account = $1").c_str(),
                            {account, roleName});
}

}  // namespace cloud
