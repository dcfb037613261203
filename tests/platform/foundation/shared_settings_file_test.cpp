/*
 * Checks that settings and password files stay correct when several processes use them. Child
 * processes do the competing writes and report success through their return value, while the
 * parent checks the outcome through its own objects. Some tests open the file anew to see what was
 * stored; others keep an object open across the child's write to see whether it notices the
 * change. Every test has its own temporary directory.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/foundation/keychain.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/user_defaults.h"
#include "tests/platform/foundation/child_processes.h"
#include "tests/platform/foundation/temporary_directory.h"

using foundation::Keychain;
using foundation::UserDefaults;

namespace {

constexpr int keysPerProcess = 200;

// The process number is part of the name, as in process1.key5, so two writers do not touch the
// same key.
std::string keyName(int process, int n) { return "process" + std::to_string(process) + ".key" + std::to_string(n); }

// The paths are built from directory, so it must stay declared before them. The config and data
// folders are not created here; the first write has to cope with that.
struct SharedSettingsFileTest : ::testing::Test {
    TemporaryDirectory directory;
    std::filesystem::path defaultsFile = directory.path() / "config" / "user-defaults.json";
    std::filesystem::path keychainFile = directory.path() / "data" / "keychain.json";
};

}  // namespace

// Each process opens the file before the other writes, so a write that saved
// its own copy in memory would throw the other's keys away.
TEST_F(SharedSettingsFileTest, TwoProcessesWritingDefaultsKeepEveryKey)
{
    // The temporary object is gone at the end of this statement, before the children start. Its
    // key shows whether earlier content survives their writes.
    UserDefaults(defaultsFile).setString("before", "kept");
    ASSERT_TRUE(runInChildProcesses(2, [&](int process) {
        UserDefaults defaults(defaultsFile);
        for (int n = 0; n < keysPerProcess; ++n)
            if (!defaults.setInteger(keyName(process, n), n)) return false;
        return true;
    }));
    // A new object has to take its values from the file: 2 * 200 keys and the one written first.
    UserDefaults reopened(defaultsFile);
    for (int process = 0; process < 2; ++process)
        for (int n = 0; n < keysPerProcess; ++n)
            ASSERT_EQ(reopened.integerForKey(keyName(process, n)), n) << keyName(process, n);
    EXPECT_EQ(reopened.stringForKey("before"), "kept");
}

TEST_F(SharedSettingsFileTest, TwoProcessesWritingPasswordsKeepEveryItem)
{
    constexpr int itemsPerProcess = 100;
    ASSERT_TRUE(runInChildProcesses(2, [&](int process) {
        Keychain keychain(keychainFile);
        for (int n = 0; n < itemsPerProcess; ++n)
            if (!keychain.setPassword("feeds", keyName(process, n), "secret " + std::to_string(n))) return false;
        return true;
    }));
    Keychain reopened(keychainFile);
    for (int process = 0; process < 2; ++process)
        for (int n = 0; n < itemsPerProcess; ++n)
            ASSERT_EQ(reopened.password("feeds", keyName(process, n)), "secret " + std::to_string(n));
}

TEST_F(SharedSettingsFileTest, AChangeByAnotherProcessIsReadAndAnnounced)
{
    UserDefaults defaults(defaultsFile);
    // Written before the observer is added, so this change is not counted.
    ASSERT_TRUE(defaults.setBool("DevelopmentToolsEnabled", false));
    std::atomic<int> announced = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        foundation::NSUserDefaultsDidChangeNotification, nullptr, [&](const foundation::Notification&) { ++announced; });

    // The child has its own memory, so announced counts what is posted in this process.
    ASSERT_TRUE(runInChildProcesses(1, [&](int) { return UserDefaults(defaultsFile).setBool("DevelopmentToolsEnabled", true); }));
    EXPECT_TRUE(defaults.boolForKey("DevelopmentToolsEnabled"));
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(defaults.boolForKey("DevelopmentToolsEnabled"));
    EXPECT_EQ(announced, 1) << "an unchanged file is not announced again";

    ASSERT_TRUE(defaults.setString("ChannelRegion", "north"));
    EXPECT_EQ(announced, 2) << "a change made here is announced too";
}

TEST_F(SharedSettingsFileTest, APasswordChangedByAnotherProcessIsRead)
{
    // Stays open while the child writes, so the last read must give the new password and not the
    // one set through this object.
    Keychain keychain(keychainFile);
    ASSERT_TRUE(keychain.setPassword("feeds", "viewer", "old"));
    ASSERT_TRUE(runInChildProcesses(1, [&](int) { return Keychain(keychainFile).setPassword("feeds", "viewer", "new"); }));
    EXPECT_EQ(keychain.password("feeds", "viewer"), "new");
}

// Root may write anywhere, so the refusal of a read-only folder is seen only
// by an unprivileged user: as root the child gives up root first.
TEST_F(SharedSettingsFileTest, AReadOnlyFolderFailsTheWriteAndKeepsTheValue)
{
    ASSERT_TRUE(UserDefaults(defaultsFile).setString("k", "before"));
    // Giving up root cannot be undone, so it happens in a child and the parent keeps its rights
    // for removing the directory.
    ASSERT_TRUE(runInChildProcesses(1, [&](int) {
        if (::geteuid() == 0) {
            constexpr uid_t nobody = 65534;
            // mkdtemp makes the directory for its owner alone, so without a new owner the
            // unprivileged user could not reach the file inside.
            if (::chown(directory.path().c_str(), nobody, nobody) != 0) return false;
            if (::chown(defaultsFile.parent_path().c_str(), nobody, nobody) != 0) return false;
            if (::chown(defaultsFile.c_str(), nobody, nobody) != 0) return false;
            // The group goes first, because after setuid the process may no longer change it.
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) return false;
        }
        if (::chmod(defaultsFile.parent_path().c_str(), 0555) != 0) return false;
        UserDefaults defaults(defaultsFile);
        bool refused = !defaults.setString("k", "after") && !defaults.lastError().empty();
        // The old value must hold both in the object whose write failed and in one opened
        // afterwards. The folder's mode is then put back so that its contents can be removed.
        bool kept = defaults.stringForKey("k") == "before" && UserDefaults(defaultsFile).stringForKey("k") == "before";
        ::chmod(defaultsFile.parent_path().c_str(), 0755);
        return refused && kept;
    }));
}
