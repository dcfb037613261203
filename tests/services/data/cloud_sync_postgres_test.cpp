#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>

#include "platform/cloud/device.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/user_defaults.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/services/data/two_devices.h"
#include "tests/platform/cloud/postgres_test_server.h"

using foundation::Date;

namespace {

PostgresTestServer* serverOrSkip()
{
    std::string whyNot;
    auto* server = PostgresTestServer::shared(whyNot);
    if (!server) std::cerr << whyNot << "\n";
    return server;
}

std::int64_t millisecondsOf(Date date) { return std::llround(date.timeIntervalSince1970() * 1000); }

// video → (milliseconds, removed): the later millisecond wins, a removal in the same millisecond.
using Versions = std::map<std::int32_t, std::pair<std::int64_t, bool>>;

void keepLater(Versions& versions, std::int32_t videoID, std::int64_t milliseconds, bool removed)
{
    auto [it, fresh] = versions.emplace(videoID, std::pair{milliseconds, removed});
    if (!fresh && std::pair{milliseconds, removed} > it->second) it->second = {milliseconds, removed};
}

// The favourites a process wrote: "<video> <milliseconds>" lines.
std::map<std::int32_t, std::int64_t> favouritesIn(const std::filesystem::path& file)
{
    std::map<std::int32_t, std::int64_t> out;
    std::ifstream in(file);
    std::int32_t id;
    std::int64_t milliseconds;
    while (in >> id >> milliseconds) out[id] = milliseconds;
    return out;
}

}  // namespace

// The phone saves a batch of favourites and PostgreSQL is killed while it
// syncs; once the server is back, the phone's retries finish the sync and
// the push brings every favourite to the tablet, without a manual sync.
TEST(PostgresCloudSync, KillingTheServerDuringASyncLosesNothing)
{
    auto* server = serverOrSkip();
    OVL_SKIP_WITHOUT_POSTGRES(server, "the PostgreSQL server binaries are not installed");
    const std::string account = server->createAccount("viewer");
    TemporaryDirectory root;
    Installation phone(root.path(), "phone", cloud::Device::make(server->backend(), account));
    Installation tablet(root.path(), "tablet", cloud::Device::make(server->backend(), account));
    auto waitUntil = [](const std::function<bool()>& predicate) { return bounded::runMainLoopUntil(predicate); };
    phone.provider->enableCloudSync();
    tablet.provider->enableCloudSync();
    ASSERT_TRUE(waitUntil([&] { return phone.idle() && tablet.idle(); }));

    for (int id = 1; id <= 300; ++id) phone.favourites()->addVideoWithID(id, Date(1000000 + id));
    ASSERT_TRUE(waitUntil([&] { return phone.provider->favoritesCloudSyncer()->isSyncing(); }));
    server->kill();
    ASSERT_TRUE(waitUntil([&] { return !phone.provider->favoritesCloudSyncer()->isSyncing(); }));
    EXPECT_TRUE(phone.provider->favoritesCloudSyncer()->pendingSyncChangesAvailable());
    server->start();

    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->queueEntries().size() == 300 && phone.idle(); }))
        << tablet.favourites()->queueEntries().size() << " favourites reached the tablet";
    for (int id = 1; id <= 300; ++id) EXPECT_EQ(tablet.favourites()->dateForID(id), Date(1000000 + id)) << id;
    ASSERT_TRUE(waitUntil([&] { return phone.idle() && tablet.idle(); }));
}

// One racing application: run with OVL_RACE_LOG set (by the test below), in
// its own home folder, it adds and removes favourites for a while, writing
// each change to the log, then keeps syncing and writes what it holds.
TEST(PostgresCloudSync, DISABLED_RacingProcess)
{
    const std::filesystem::path log = std::getenv("OVL_RACE_LOG");
    const std::filesystem::path result = std::getenv("OVL_RACE_RESULT");
    auto provider = ovl::OVLUserDataProvider::sharedUserDataProvider();
    std::weak_ptr<ovl::OVLUserDataProvider> weak = provider;
    cloud::Device::current()->setRemoteNotificationHandler([weak](const foundation::Dictionary& userInfo) {
        auto p = weak.lock();
        auto notification = cloud::CloudNotification::notificationFromRemoteNotificationDictionary(userInfo);
        if (!p || !notification) return;
        p->syncCloudDataWithNotification(*notification);
    });
    provider->enableCloudSync();
    auto syncer = [&] { return provider->favoritesCloudSyncer(); };
    ASSERT_TRUE(bounded::runMainLoopUntil([&] { return syncer() && syncer()->isInitialized(); }));

    std::mt19937 random(static_cast<unsigned>(getpid()));
    std::ofstream changes(log);
    auto favourites = provider->favoriteVideosQueue();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end) {
        foundation::RunLoop::main().runUntil([] { return false; }, 0.005 + (random() % 40) / 1000.0);
        const auto videoID = static_cast<std::int32_t>(1 + random() % 4);
        const std::int64_t milliseconds = millisecondsOf(Date::now());
        if (random() % 2) {
            favourites->addVideoWithID(videoID, Date(static_cast<double>(milliseconds) / 1000));
            changes << videoID << " " << milliseconds << " 0\n";
        } else if (favourites->dateForID(videoID)) {
            favourites->removeVideoWithID(videoID);
            changes << videoID << " " << milliseconds << " 1\n";
        }
    }
    changes.close();
    // The other process stops at about the same time: keep syncing a while.
    for (int round = 0; round < 8; ++round) {
        provider->syncAllCloudData();
        foundation::RunLoop::main().runUntil([] { return false; }, 0.5);
    }
    ASSERT_TRUE(
        bounded::runMainLoopUntil([&] { return !syncer()->isSyncing() && !syncer()->pendingSyncChangesAvailable(); }));
    std::ofstream out(result);
    for (auto id : favourites->ascendingVideoModelIDs())
        out << id << " " << millisecondsOf(*favourites->dateForID(id)) << "\n";
}

// Two processes with their own home folders, signed in to one account on
// the local PostgreSQL through the settings, race adding and removing
// favourites; afterwards both hold the later change of each video.
TEST(PostgresCloudSync, TwoProcessesRacingFavouritesConvergeToTheLaterChangeOfEachVideo)
{
    auto* server = serverOrSkip();
    OVL_SKIP_WITHOUT_POSTGRES(server, "the PostgreSQL server binaries are not installed");
    // The application's device signs in to the account "default".
    const std::string password = cloud::detail::randomHex(24);
    server->administration().createAccount("default", password);
    TemporaryDirectory root;
    const char* previousHome = std::getenv("OVL_HOME");
    const std::string keptHome = previousHome ? previousHome : "";
    std::vector<pid_t> children;
    for (const char* name : {"first", "second"}) {
        const auto home = root.path() / name;
        std::filesystem::create_directories(home);
        setenv("OVL_HOME", home.c_str(), 1);
        foundation::UserDefaults::resetStandard();
        foundation::Keychain::resetShared();
        foundation::UserDefaults::standard().setString(cloud::kCloudDatabaseAddressKey, server->address());
        ASSERT_TRUE(foundation::Keychain::shared().setPassword(cloud::kCloudDatabaseKeychainService, "default",
                                                               password));
        const std::string log = (root.path() / (std::string(name) + ".log")).string();
        const std::string result = (root.path() / (std::string(name) + ".result")).string();
        setenv("OVL_RACE_LOG", log.c_str(), 1);
        setenv("OVL_RACE_RESULT", result.c_str(), 1);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The racer runs its one test whichever CTest shard this process is.
            for (const char* variable : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE"})
                unsetenv(variable);
            execl("/proc/self/exe", "racer", "--gtest_also_run_disabled_tests",
                  "--gtest_filter=PostgresCloudSync.DISABLED_RacingProcess", static_cast<char*>(nullptr));
            _exit(127);
        }
        children.push_back(child);
    }
    if (previousHome) setenv("OVL_HOME", keptHome.c_str(), 1);
    else unsetenv("OVL_HOME");
    unsetenv("OVL_RACE_LOG");
    unsetenv("OVL_RACE_RESULT");
    foundation::UserDefaults::resetStandard();
    foundation::Keychain::resetShared();
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a racing process failed";
    }

    Versions later;
    for (const char* name : {"first", "second"}) {
        std::ifstream in(root.path() / (std::string(name) + ".log"));
        std::int32_t id;
        std::int64_t milliseconds;
        int removed;
        while (in >> id >> milliseconds >> removed) keepLater(later, id, milliseconds, removed != 0);
    }
    std::map<std::int32_t, std::int64_t> expected;
    for (const auto& [id, version] : later)
        if (!version.second) expected[id] = version.first;
    ASSERT_FALSE(later.empty());
    EXPECT_EQ(favouritesIn(root.path() / "first.result"), expected);
    EXPECT_EQ(favouritesIn(root.path() / "second.result"), expected);
}
