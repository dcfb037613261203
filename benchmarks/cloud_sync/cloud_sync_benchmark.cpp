// Times the cloud sync of 1,000 favourites between two devices on each
// back-end of the account store (SQLite file, PostgreSQL on loopback): the
// phone pushing 1,000 changes in one run, the tablet pulling them, and
// counts the requests one "nothing changed" sync sends to PostgreSQL.
// PostgreSQL is started by scripts/start-postgres (OVL_SOURCE_DIR names the
// source tree, the current directory by default).
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "services/data/user_data_provider.h"
#include "platform/cloud/postgres_account_store.h"
#include "platform/cloud/remote_notification.h"
#include "platform/cloud/sqlite_account_store.h"
#include "platform/foundation/run_loop.h"
#include "tests/platform/cloud/postgres_test_server.h"
#include "tests/platform/foundation/temporary_directory.h"

namespace {

constexpr int kChanges = 1000;

// One simulated device: a cloud device and the user data provider that syncs through it, with a
// folder of its own. Two of them on the same back-end and account act as one viewer's phone and
// tablet.
struct Installation {
    Installation(const std::string& folder, std::shared_ptr<cloud::Device> cloudDevice) : device(std::move(cloudDevice))
    {
        provider = ovl::OVLUserDataProvider::initWithEnvironment({folder, device});
        // The device stores the handler, so a strong pointer in it would keep the provider alive
        // for as long as the handler stays set. With a weak one, a notification that comes after
        // the provider has gone does nothing.
        std::weak_ptr<ovl::OVLUserDataProvider> weak = provider;
        device->setRemoteNotificationHandler([weak](const foundation::Dictionary& userInfo) {
            auto notification = cloud::CloudNotification::notificationFromRemoteNotificationDictionary(userInfo);
            if (auto p = weak.lock(); p && notification) p->syncCloudDataWithNotification(*notification);
        });
        // Comes after the handler is set, so that no notification caused by the sync finds it
        // absent.
        provider->enableCloudSync();
    }
    // True once both syncers exist, have started and have neither work under way nor changes
    // waiting. The waiting changes matter: a device that is offline may not be syncing and still
    // have everything left to push.
    bool idle() const
    {
        auto f = provider->favoritesCloudSyncer();
        auto w = provider->recentlyWatchedCloudSyncer();
        return f && w && f->isInitialized() && w->isInitialized() && !f->isInitializing() && !w->isInitializing() &&
               !f->isSyncing() && !w->isSyncing() && !f->pendingSyncChangesAvailable() &&
               !w->pendingSyncChangesAvailable();
    }
    // A running total for PostgreSQL, -1 for another store. Callers subtract two readings, so
    // SQLite comes out as -1 - (-1) = 0 requests.
    std::int64_t roundTrips() const
    {
        auto store = std::dynamic_pointer_cast<cloud::PostgresAccountStore>(device->store());
        return store ? store->roundTrips() : -1;
    }
    std::shared_ptr<cloud::Device> device;
    std::shared_ptr<ovl::OVLUserDataProvider> provider;
};

// Runs the main run loop while waiting, so that sync callbacks can proceed, and gives up at the
// limit of 120.
bool waitUntil(const std::function<bool()>& predicate)
{
    return foundation::RunLoop::main().runUntil(predicate, 120);
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The steps build on each other: both devices start, the phone gathers changes offline and pushes
// them, the tablet pulls them, and a last sync finds nothing to do.
void measure(const char* name, const std::shared_ptr<const cloud::StoreBackend>& backend, const std::string& account)
{
    // Declared before the installations, so it is destroyed after them and their folders last as
    // long as they do.
    TemporaryDirectory root;
    Installation phone((root.path() / "phone").string(), cloud::Device::make(backend, account));
    Installation tablet((root.path() / "tablet").string(), cloud::Device::make(backend, account));
    if (!waitUntil([&] { return phone.idle() && tablet.idle(); })) {
        std::printf("%s: the devices did not start\n", name);
        return;
    }
    // The changes are made offline, so that one run pushes all of them; the
    // tablet stays offline until its own pull is timed.
    phone.device->setNetworkAvailable(false);
    tablet.device->setNetworkAvailable(false);
    // The ids 1 to 1000 are all different, so the queue grows to exactly kChanges entries, the
    // size the tablet's wait looks for.
    for (int id = 1; id <= kChanges; ++id)
        phone.provider->favoriteVideosQueue()->addVideoWithID(id, foundation::Date(1500000000.0 + id));
    // idle() would not do here, as the changes stay pending while the phone is offline; it is
    // enough that no sync attempt is still running when the network returns.
    waitUntil([&] { return !phone.provider->favoritesCloudSyncer()->isSyncing(); });
    phone.device->setNetworkAvailable(true);

    // Read before the clock starts, so that requests made during start-up are left out of the
    // count.
    const auto pushTrips = phone.roundTrips();
    auto start = std::chrono::steady_clock::now();
    phone.provider->syncAllCloudData();
    waitUntil([&] { return phone.idle(); });
    const double push = secondsSince(start);
    const auto pushed = phone.roundTrips() - pushTrips;

    waitUntil([&] { return !tablet.provider->favoritesCloudSyncer()->isSyncing(); });
    tablet.device->setNetworkAvailable(true);
    const auto pullTrips = tablet.roundTrips();
    start = std::chrono::steady_clock::now();
    tablet.provider->syncAllCloudData();
    // Idle alone could hold before the pull has begun, since the tablet has no changes of its own;
    // the queue's size shows that the favourites have arrived.
    waitUntil([&] { return tablet.idle() && tablet.provider->favoriteVideosQueue()->queueEntries().size() == kChanges; });
    const double pull = secondsSince(start);
    const auto pulled = tablet.roundTrips() - pullTrips;

    // Lets work left over from the push and pull finish first, so that it is not counted as part
    // of the quiet sync.
    waitUntil([&] { return phone.idle() && tablet.idle(); });
    const auto quietTrips = phone.roundTrips();
    phone.provider->syncAllCloudData();
    waitUntil([&] { return phone.idle(); });
    // SQLite sends no requests: the file is read in the process.
    std::printf("%-10s push %d: %7.1f ms (%lld requests)   pull %d: %7.1f ms (%lld requests)   "
                "nothing changed: %lld requests\n",
                name, kChanges, push * 1000, static_cast<long long>(pushed), kChanges, pull * 1000,
                static_cast<long long>(pulled), static_cast<long long>(phone.roundTrips() - quietTrips));
}

}  // namespace

// SQLite comes first because it needs no server. Without PostgreSQL the reason is printed and the
// exit code is still 0, so the SQLite figures stand alone.
int main()
{
    {
        TemporaryDirectory directory;
        measure("SQLite", std::make_shared<cloud::SqliteBackend>(directory.path().string()), "viewer");
    }
    std::string whyNot;
    auto* server = PostgresTestServer::shared(whyNot);
    if (!server) {
        std::printf("PostgreSQL: %s\n", whyNot.c_str());
        return 0;
    }
    measure("PostgreSQL", server->backend(), server->createAccount("viewer"));
    return 0;
}
