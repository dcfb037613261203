#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sqlite3.h>

#include "platform/cloud/account_store.h"
#include "tests/platform/cloud/cloud_fixture.h"
#include "tests/platform/foundation/bounded_wait.h"

namespace {

// The account status as the device answers it.
cloud::AccountStatus statusOf(const std::shared_ptr<cloud::Device>& device)
{
    std::atomic<int> status{-1};
    device->requestAccountStatus([&](cloud::AccountStatus s, const auto&) { status = static_cast<int>(s); });
    bounded::waitUntil([&] { return status >= 0; });
    return static_cast<cloud::AccountStatus>(status.load());
}

}  // namespace

// A damaged database file is set aside and the account goes on from a new
// file under the same identity, so its devices keep their data and push it
// again.
TEST_F(CloudFixture, ADamagedDatabaseFileIsSetAsideAndTheAccountKeepsItsIdentity)
{
    const auto identity = phone->ubiquityIdentityToken();
    ASSERT_TRUE(identity);
    const std::string path = phone->store()->location();
    phone.reset();
    tablet.reset();
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path + suffix);
    { std::ofstream(path, std::ios::trunc) << "these bytes are not a database, they never were one at all"; }

    auto device = cloud::Device::make(directory.path().string(), "viewer");
    ASSERT_TRUE(device->store());
    EXPECT_EQ(device->ubiquityIdentityToken(), identity);
    EXPECT_EQ(statusOf(device), cloud::AccountStatus::Available);
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
    createZone(device);
    auto saved = modify(device, {favourite(5, 1000)});
    EXPECT_FALSE(saved.error);
}

// A file locked by another connection at sign-in gives no database for the
// moment and no available account; once the lock is gone the device opens it.
TEST_F(CloudFixture, AFileLockedAtOpenIsOpenedOnceTheLockIsGone)
{
    const std::string path = phone->store()->location();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto device = cloud::Device::make(directory.path().string(), "another viewer");
    auto locked = cloud::Device::make(directory.path().string(), "viewer");
    EXPECT_FALSE(locked->store());
    EXPECT_NE(statusOf(locked), cloud::AccountStatus::Available);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    std::shared_ptr<cloud::AccountStore> store;
    bounded::waitUntil([&] { return store != nullptr; }, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        store = locked->store();
    });
    ASSERT_TRUE(store);
    EXPECT_EQ(statusOf(locked), cloud::AccountStatus::Available);
    EXPECT_EQ(locked->ubiquityIdentityToken(), phone->ubiquityIdentityToken());
}

// A change token from beyond the file's history (the file was replaced) is
// refused as expired, so the device starts again from the beginning.
TEST_F(CloudFixture, AChangeTokenBeyondTheHistoryHasExpired)
{
    createZone(phone);
    modify(phone, {favourite(5, 1000)});
    std::optional<cloud::CloudError> error;
    auto fetch = std::make_shared<cloud::FetchRecordChangesOperation>(zone, cloud::ServerChangeToken(1000));
    fetch->fetchRecordChangesCompletionBlock = [&](const auto&, const auto& e) { error = e; };
    run(phone, fetch);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, cloud::CloudErrorCode::ChangeTokenExpired);
}
