/*
 * Exercises a password store kept in one JSON file, where an item is found by service and account
 * together and the file stays private to its owner. The fixture gives each test its own temporary
 * directory, and a second keychain opened on the same path shows that a value came from disk and
 * not from memory. The shared keychain is global state, so its test resets it around the change of
 * home directory.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "platform/foundation/keychain.h"
#include "platform/foundation/standard_directories.h"
#include "tests/platform/foundation/captured_log.h"
#include "tests/platform/foundation/scoped_environment.h"
#include "tests/platform/foundation/temporary_directory.h"

using foundation::Keychain;

namespace {

struct KeychainTest : ::testing::Test {
    // Declared before the file path because members are initialised in order and the path is built
    // from this directory.
    TemporaryDirectory directory;
    // The fixture does not create the data folder, so a first write has to work when the parent
    // folder is missing.
    std::filesystem::path file = directory.path() / "data" / "keychain.json";

    unsigned mode() const
    {
        // Zero-initialised, so a failed stat yields mode 0, which also fails the comparison with
        // 0600.
        struct stat st {};
        EXPECT_EQ(stat(file.c_str(), &st), 0);
        return st.st_mode & 0777;
    }
};

}  // namespace

TEST_F(KeychainTest, AddsUpdatesReadsAndDeletesItemsPerServiceAndAccount)
{
    Keychain keychain(file);
    EXPECT_EQ(keychain.password("feeds", "viewer"), std::nullopt);
    EXPECT_TRUE(keychain.setPassword("feeds", "viewer", "first secret"));
    EXPECT_TRUE(keychain.setPassword("feeds", "editor", "other"));
    EXPECT_TRUE(keychain.setPassword("cast", "viewer", "third"));
    // Same service and account as the first write, so this replaces that item. The two items in
    // between share only one half of the key and must stay untouched.
    EXPECT_TRUE(keychain.setPassword("feeds", "viewer", "second secret"));
    EXPECT_EQ(keychain.password("feeds", "viewer"), "second secret");
    EXPECT_EQ(keychain.password("feeds", "editor"), "other");
    EXPECT_EQ(keychain.password("cast", "viewer"), "third");
    // Both words are in use, but never as a pair, so nothing is found.
    EXPECT_EQ(keychain.password("cast", "editor"), std::nullopt);

    EXPECT_TRUE(keychain.deletePassword("feeds", "editor"));
    EXPECT_FALSE(keychain.deletePassword("feeds", "editor"));
    EXPECT_EQ(keychain.password("feeds", "editor"), std::nullopt);

    // Opened while the first keychain is still alive, so changes must reach the file during each
    // call and not at destruction.
    Keychain reopened(file);
    EXPECT_EQ(reopened.password("feeds", "viewer"), "second secret");
    EXPECT_EQ(reopened.password("cast", "viewer"), "third");
    EXPECT_EQ(reopened.password("feeds", "editor"), std::nullopt);
}

TEST_F(KeychainTest, FileIsReadableOnlyByItsOwnerAfterEveryWrite)
{
    Keychain keychain(file);
    keychain.setPassword("feeds", "viewer", "pa:ss\nword\"\\");
    EXPECT_EQ(mode(), 0600u);
    keychain.setPassword("feeds", "viewer", "changed");
    EXPECT_EQ(mode(), 0600u);
    keychain.deletePassword("feeds", "viewer");
    EXPECT_EQ(mode(), 0600u);
    EXPECT_EQ(fileContents(file).find("changed"), std::string::npos) << "a deleted secret leaves the file";
}

TEST_F(KeychainTest, AWriteTakesBackPermissionsWidenedFromOutside)
{
    Keychain keychain(file);
    ASSERT_TRUE(keychain.setPassword("feeds", "viewer", "first"));
    // Mode 0644 lets group and others read. The next write must bring back 0600, so setting the
    // mode only when the file is created would not pass.
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    ASSERT_TRUE(keychain.setPassword("feeds", "viewer", "second"));
    EXPECT_EQ(mode(), 0600u);
}

TEST_F(KeychainTest, UnreadableFileIsSetAsideAndItsErrorNamesNoSecret)
{
    std::filesystem::create_directories(file.parent_path());
    // The JSON itself is well formed; the password is what fails, since spaces and exclamation
    // marks are outside the base64 alphabet. The temporary stream closes at the end of this
    // statement, so the text is complete before the keychain opens it.
    std::ofstream(file) << R"({"items": [{"service": "feeds", "account": "viewer", "password": "not base64 !!"}]})";
    // Capturing starts before the keychain is built so that messages logged during construction
    // are seen.
    CapturedLog log;
    Keychain keychain(file);
    EXPECT_NE(keychain.lastError().find("keychain.json"), std::string::npos);
    EXPECT_EQ(keychain.lastError().find("not base64"), std::string::npos);
    EXPECT_TRUE(log.contains("unreadable keychain file"));
    EXPECT_FALSE(log.contains("not base64"));
    EXPECT_EQ(keychain.password("feeds", "viewer"), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".unreadable"));
    EXPECT_TRUE(keychain.setPassword("feeds", "viewer", "fresh"));
    EXPECT_EQ(Keychain(file).password("feeds", "viewer"), "fresh");
    EXPECT_FALSE(log.contains("fresh"));
}

TEST(KeychainShared, LivesInTheApplicationSupportDirectoryOfOvlHome)
{
    TemporaryDirectory home;
    ScopedEnvironment environment;
    environment.set("OVL_HOME", home.path().string());
    // An instance made earlier would keep its old path, so it is dropped after the variable is
    // set.
    Keychain::resetShared();
    EXPECT_TRUE(Keychain::shared().setPassword("feeds", "viewer", "secret"));
    auto expected = std::filesystem::path(foundation::standardDirectoryPath(foundation::StandardDirectory::ApplicationSupport)) / "keychain.json";
    EXPECT_EQ(Keychain::shared().file(), expected);
    EXPECT_TRUE(std::filesystem::exists(expected));
    // A search from position 0 backwards can match only at the start, so a result of 0 means the
    // path begins with the home directory.
    EXPECT_EQ(expected.string().rfind(home.path().string(), 0), 0u);
    Keychain::resetShared();
    EXPECT_EQ(Keychain::shared().password("feeds", "viewer"), "secret");
    // Leaves no instance behind that points into the temporary directory.
    Keychain::resetShared();
}
