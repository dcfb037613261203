#include <libpq-fe.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/cloud/postgres_connection.h"
#include "platform/cloud/remote_notification.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/log.h"
#include "platform/foundation/user_defaults.h"
#include "tests/platform/cloud/cloud_fixture.h"
#include "tests/platform/foundation/bounded_wait.h"

using cloud::CloudErrorCode;

namespace {

class PostgresCloud : public CloudFixture {
protected:
    BackendKind backendKind() const override { return BackendKind::Postgres; }

    void subscribe(const std::shared_ptr<cloud::Device>& device)
    {
        auto operation = std::make_shared<cloud::ModifySubscriptionsOperation>();
        operation->subscriptionsToSave = {cloud::Subscription{"sub", zone, 0, true}};
        run(device, operation);
    }
};

// A connection of its own as `account`, for statements no device would send.
struct RawConnection {
    explicit RawConnection(const cloud::detail::PostgresLogin& login) : connection(login) {}
    // The error of the statement, or nothing when it went through; `rows`
    // gets the rows it returned or changed.
    std::optional<std::string> attempt(const std::string& sql, std::int64_t* rows = nullptr)
    {
        try {
            auto result = connection.execute(sql.c_str());
            if (rows) *rows = result.rows() ? result.rows() : result.affected();
            return std::nullopt;
        } catch (const cloud::StoreError& error) {
            return std::string(error.what());
        }
    }
    cloud::detail::PostgresConnection connection;
};

}  // namespace

// Another account's device, and its role speaking SQL of its own choosing,
// neither see nor change the viewer's records.
TEST_F(PostgresCloud, AnotherAccountSeesNoneOfTheRecordsAndCannotOverwriteThem)
{
    createZone(phone);
    ASSERT_FALSE(modify(phone, {favourite(1, 100), favourite(2, 200)}).error);
    const std::string intruder = newAccount("intruder");

    auto stranger = cloud::Device::make(backend, intruder);
    EXPECT_NE(stranger->ubiquityIdentityToken(), phone->ubiquityIdentityToken());
    auto seen = fetch(stranger, std::nullopt);
    ASSERT_TRUE(seen.error);
    EXPECT_EQ(seen.error->code, CloudErrorCode::ZoneNotFound);
    createZone(stranger);
    EXPECT_TRUE(fetch(stranger, std::nullopt).changed.empty());
    ASSERT_FALSE(modify(stranger, {favourite(1, 999)}).error);

    RawConnection raw(server->login(intruder));
    const std::string viewer =
        raw.connection.execute("SELECT quote_literal($1)", {cloud::PostgresAccountStore::roleOfAccount(account)})
            .text(0, 0);
    std::int64_t rows = -1;
    for (const char* table : {"records", "changes", "zones", "subscriptions", "accounts", "tombstones"}) {
        EXPECT_FALSE(raw.attempt(std::string("SELECT * FROM ovl_cloud.") + table + " WHERE account = " + viewer, &rows));
        EXPECT_EQ(rows, 0) << table;
    }
    EXPECT_FALSE(raw.attempt("UPDATE ovl_cloud.records SET fields = '{}' WHERE account = " + viewer, &rows));
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(raw.attempt("DELETE FROM ovl_cloud.records WHERE account = " + viewer, &rows));
    EXPECT_EQ(rows, 0);
    EXPECT_FALSE(raw.attempt("UPDATE ovl_cloud.accounts SET last_seq = 0", &rows));
    EXPECT_EQ(rows, 1);  // its own row only
    EXPECT_TRUE(raw.attempt("INSERT INTO ovl_cloud.records (account, zone_name, owner_name, record_name, record_type, "
                            "fields, seq) VALUES (" + viewer + ", 'FavoriteVideosZone', '__defaultOwner__', '3', "
                            "'FavoriteVideo', '{}', 99)"));
    EXPECT_TRUE(raw.attempt("UPDATE ovl_cloud.records SET account = " + viewer));
    EXPECT_TRUE(raw.attempt("SET ROLE " + raw.connection
                                              .execute("SELECT quote_ident($1)",
                                                       {cloud::PostgresAccountStore::roleOfAccount(account)})
                                              .text(0, 0)));
    EXPECT_TRUE(raw.attempt("ALTER TABLE ovl_cloud.records DISABLE ROW LEVEL SECURITY"));

    auto mine = fetch(tablet, std::nullopt);
    ASSERT_FALSE(mine.error);
    ASSERT_EQ(mine.changed.size(), 2u);
    EXPECT_EQ(mine.changed[0].objectForKey("date").getDate(), foundation::Date(100));
    EXPECT_EQ(mine.changed[1].objectForKey("date").getDate(), foundation::Date(200));
}

// Another account's role learns nothing of the viewer's: no role is named
// after an account, the statistics of the shared tables and the sessions of
// other roles are closed to it, and it cannot open connections without limit.
TEST_F(PostgresCloud, AnotherAccountLearnsNothingOfTheViewersAccount)
{
    createZone(phone);
    ASSERT_FALSE(modify(phone, {favourite(1, 100), favourite(2, 200)}).error);
    const std::string intruder = newAccount("intruder");
    RawConnection raw(server->login(intruder));

    const std::string roles = raw.connection.execute("SELECT string_agg(rolname, ' ') FROM pg_roles").text(0, 0);
    for (const std::string& name : {account, intruder, std::string("viewer")})
        EXPECT_EQ(roles.find(name), std::string::npos) << roles;
    for (const char* sql : {"SELECT n_live_tup FROM pg_stat_user_tables", "SELECT n_tup_ins FROM pg_stat_all_tables",
                            "SELECT heap_blks_read FROM pg_statio_user_tables",
                            "SELECT pg_stat_get_live_tuples('ovl_cloud.records'::regclass)",
                            "SELECT reltuples FROM pg_class WHERE relname = 'records'",
                            "SELECT usename FROM pg_stat_activity"})
        EXPECT_TRUE(raw.attempt(sql)) << sql << " went through";
    std::int64_t rows = 0;
    EXPECT_FALSE(raw.attempt("SELECT relname FROM pg_class WHERE relname = 'records'", &rows));
    EXPECT_EQ(rows, 1);

    std::vector<std::unique_ptr<RawConnection>> more;
    for (int i = 1; i < cloud::PostgresCloudAdministration::kConnectionLimitPerAccount; ++i) {
        more.push_back(std::make_unique<RawConnection>(server->login(intruder)));
        ASSERT_FALSE(more.back()->attempt("SELECT 1")) << "connection " << i + 1;
    }
    RawConnection oneTooMany(server->login(intruder));
    auto refused = oneTooMany.attempt("SELECT 1");
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("too many connections"), std::string::npos) << *refused;
    EXPECT_FALSE(fetch(tablet, std::nullopt).error);
}

// The equivalent of another process writing: a connection of the account's
// own role adds a change, and LISTEN/NOTIFY brings the push.
TEST_F(PostgresCloud, ChangesWrittenThroughAnotherConnectionArePushed)
{
    createZone(phone);
    auto operation = std::make_shared<cloud::ModifySubscriptionsOperation>();
    operation->subscriptionsToSave = {cloud::Subscription{"sub", zone, 0, true}};
    run(phone, operation);
    std::atomic<int> pushes{0};
    tablet->setRemoteNotificationHandler([&](const foundation::Dictionary&) { ++pushes; });
    RawConnection raw(server->login(account));
    ASSERT_FALSE(raw.attempt("INSERT INTO ovl_cloud.changes (seq, zone_name, owner_name, device) VALUES "
                             "(1000, 'FavoriteVideosZone', '__defaultOwner__', 'another-machine')"));
    bounded::runMainLoopUntil([&] { return pushes > 0; });
    EXPECT_EQ(pushes, 1);
}

// The server goes away: operations fail as network errors (which the sync
// tries again), and once it is back the same devices carry on, with the
// push connection listening again.
TEST_F(PostgresCloud, ALostServerIsANetworkErrorUntilItIsBack)
{
    createZone(phone);
    subscribe(phone);
    ASSERT_FALSE(modify(phone, {favourite(1, 100)}).error);
    server->kill();
    auto failed = modify(phone, {favourite(2, 200)});
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->code, CloudErrorCode::NetworkUnavailable);
    auto offline = fetch(tablet, std::nullopt);
    ASSERT_TRUE(offline.error);
    EXPECT_EQ(offline.error->code, CloudErrorCode::NetworkUnavailable);
    server->start();

    std::atomic<int> pushes{0};
    tablet->setRemoteNotificationHandler([&](const foundation::Dictionary&) { ++pushes; });
    ASSERT_FALSE(modify(phone, {favourite(2, 200)}).error);
    auto pulled = fetch(tablet, std::nullopt);
    ASSERT_FALSE(pulled.error);
    EXPECT_EQ(pulled.changed.size(), 2u);
    // The push reaches the tablet through its listener once it reconnected
    // (the in-process path is the phone's own: make the change elsewhere).
    RawConnection raw(server->login(account));
    ASSERT_FALSE(raw.attempt("INSERT INTO ovl_cloud.changes (seq, zone_name, owner_name, device) VALUES "
                             "(1000, 'FavoriteVideosZone', '__defaultOwner__', 'another-machine')"));
    bounded::runMainLoopUntil([&] { return pushes > 0; });
    EXPECT_GE(pushes, 1);
}

// The application's device takes the database the user defaults name, with
// the account's password from the keychain; an address that carries a
// password itself is refused, and no password reaches the log.
TEST_F(PostgresCloud, TheSettingsChooseTheBackEndAndThePasswordStaysInTheKeychain)
{
    setenv("OVL_HOME", directory.path().c_str(), 1);
    foundation::UserDefaults::resetStandard();
    foundation::Keychain::resetShared();
    const std::string defaultAccount = "default";
    server->administration().createAccount(defaultAccount, "a-password-only-the-keychain-holds");
    ASSERT_TRUE(foundation::Keychain::shared().setPassword(cloud::kCloudDatabaseKeychainService, defaultAccount,
                                                           "a-password-only-the-keychain-holds"));
    std::vector<std::string> lines;
    foundation::setLogCapture([&](std::string_view line) { lines.emplace_back(line); });

    foundation::UserDefaults::standard().setString(
        cloud::kCloudDatabaseAddressKey,
        "postgresql://someone:a-password-only-the-keychain-holds@127.0.0.1:" + server->port() + "/postgres");
    EXPECT_FALSE(cloud::Device::backendFromSettings()->open(defaultAccount));

    foundation::UserDefaults::standard().setString(cloud::kCloudDatabaseAddressKey, server->address());
    auto store = cloud::Device::backendFromSettings()->open(defaultAccount);
    ASSERT_TRUE(std::dynamic_pointer_cast<cloud::PostgresAccountStore>(store));

    ASSERT_TRUE(foundation::Keychain::shared().setPassword(cloud::kCloudDatabaseKeychainService, defaultAccount, "wrong"));
    EXPECT_FALSE(cloud::Device::backendFromSettings()->open(defaultAccount));

    foundation::UserDefaults::standard().removeObjectForKey(cloud::kCloudDatabaseAddressKey);
    EXPECT_TRUE(std::dynamic_pointer_cast<cloud::SqliteAccountStore>(cloud::Device::backendFromSettings()->open("x")));
    foundation::setLogCapture({});
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("a-password-only-the-keychain-holds"), std::string::npos) << line;
        EXPECT_EQ(line.find("wrong"), std::string::npos) << line;
    }
    unsetenv("OVL_HOME");
    foundation::UserDefaults::resetStandard();
    foundation::Keychain::resetShared();
}
