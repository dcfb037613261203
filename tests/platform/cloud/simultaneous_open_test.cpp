#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/cloud/sqlite_account_store.h"
#include "tests/platform/foundation/temporary_directory.h"

// Another process has just created the account's file and is still writing
// its first tables (a write in progress on a file not yet in WAL mode) when this device
// opens it: the device waits for the file, as it waits for any lock, instead
// of failing at once on the switch to WAL.
TEST(SimultaneousOpen, ANewFileAnotherConnectionHoldsIsOpenedOnceItIsFree)
{
    TemporaryDirectory directory;
    cloud::SqliteBackend backend(directory.path().string());
    const std::string path = backend.pathOfAccount("viewer");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; CREATE TABLE early (x);", nullptr, nullptr, nullptr),
              SQLITE_OK);

    std::atomic<bool> started{false};
    std::shared_ptr<cloud::AccountStore> store;
    std::thread opener([&] {
        started = true;
        store = backend.open("viewer");
    });
    while (!started) std::this_thread::yield();
    // The other connection lets go a little later, well within the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    opener.join();
    sqlite3_close(other);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->identity().empty());
}
