#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/cloud/sqlite_account_store.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/platform/foundation/temporary_directory.h"

// Another process has just created the account's file and is still writing
// its first tables (a write in progress on a file not yet in WAL mode) when this device
// opens it: the device waits for the file, as it waits for any lock, instead
// of failing at once on the switch to WAL. The store waits here as long as a
// loaded sanitizer build may take to let go (the application's own wait is
// 250 ms), so the outcome does not depend on the machine's speed.
TEST(SimultaneousOpen, ANewFileAnotherConnectionHoldsIsOpenedOnceItIsFree)
{
    TemporaryDirectory directory;
    cloud::SqliteBackend backend(directory.path().string());
    const std::string path = backend.pathOfAccount("viewer");
    constexpr int kOpenWait = int(bounded::kRealTimeLimitSeconds * 1000);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Its commit waits out the device's brief read locks between tries, as any
    // writer with a busy time-out does.
    sqlite3_busy_timeout(other, kOpenWait);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; CREATE TABLE early (x);", nullptr, nullptr, nullptr),
              SQLITE_OK);

    std::atomic<bool> started{false};
    std::shared_ptr<cloud::AccountStore> store;
    std::thread opener([&] {
        started = true;
        try {
            store = std::make_shared<cloud::SqliteAccountStore>(path, kOpenWait);
        } catch (const std::exception& failure) {
            ADD_FAILURE() << failure.what();
        }
    });
    while (!started) std::this_thread::yield();
    // The other connection lets go a little later, well within the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    opener.join();
    sqlite3_close(other);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->identity().empty());
}
