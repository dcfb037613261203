/*
 * Exercises the URLs that set, remove or reset stored user defaults. Every test gets an empty
 * store in its own temporary directory and collects the log lines, since a refused URL shows
 * itself only by what is logged and what stays unchanged. Developer mode gates everything, so
 * tests that expect an effect first switch it on directly in the store. The later tests cover the
 * keys that stay protected even then, and removal by prefix.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "services/data/settings_url.h"
#include "platform/foundation/log.h"

using foundation::UserDefaults;
using foundation::Value;
using namespace ovl;

namespace {

class SettingsURL : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name keeps the directories of different tests apart. The same seed and name
        // can come up again in another run, so leftovers are removed before the store opens its
        // file.
        dir = std::filesystem::temp_directory_path() /
              ("ovl-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        defaults = std::make_unique<UserDefaults>(dir / "defaults.json");
        foundation::setLogCapture([this](std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override
    {
        // The capture holds a pointer to this fixture, which is destroyed after each test, so it
        // has to be taken out before then.
        foundation::setLogCapture(nullptr);
        std::filesystem::remove_all(dir);
    }
    // The parsed URL is used without a check, so the path given must start with a slash and form a
    // valid URL.
    void open(const std::string& path) { gvn_handleUserDefaultsURL(*defaults, *foundation::Url::parse("vodudozevivovorara://userDefaults" + path)); }

    std::filesystem::path dir;
    std::unique_ptr<UserDefaults> defaults;
    std::vector<std::string> logged;
};

}  // namespace

TEST_F(SettingsURL, DoesNothingWithoutDeveloperMode)
{
    open("/set?key=devMenu&value=YES&type=bool");
    // A URL cannot switch on the mode that URLs themselves depend on. While the mode is off they
    // are ignored without a log line, unlike the rejections further down.
    open("/set?key=OVLDeveloperModeEnabled&value=YES&type=bool");
    EXPECT_TRUE(defaults->objectForKey("devMenu").isNull());
    EXPECT_FALSE(defaults->boolForKey(kOVLDeveloperModeEnabledKey));
    defaults->setString("kept", "x");
    open("/reset");
    EXPECT_EQ(defaults->objectForKey("kept"), Value("x"));
    EXPECT_TRUE(logged.empty());
}

TEST_F(SettingsURL, SetCasesInDeveloperMode)
{
    defaults->setBool(kOVLDeveloperModeEnabledKey, true);
    // Bool text is read in any of the forms shown, and an integer takes its leading digits, so
    // 12abc gives 12. Percent codes are decoded, a value runs on past further equals signs, and
    // when a parameter is repeated the last one counts, so the final case stores under h2.
    const struct {
        const char* path;
        const char* key;
        Value stored;
    } cases[] = {
        {"/set?key=a&value=Yes&type=bool", "a", Value(true)},
        {"/set?key=b&value=0&type=bool", "b", Value(false)},
        {"/set?key=c&value=12abc&type=integer", "c", Value(12)},
        {"/set?key=d&value=caf%C3%A9%20bar&type=string", "d", Value("café bar")},
        {"/set?key=e&value=x=y=z&type=string", "e", Value("x=y=z")},
        {"/set?key=OVLShakeForContentEnabled&value=YES&type=bool", "OVLShakeForContentEnabled", Value(true)},
        {"/set?key=DevelopmentToolsEnabled&value=1&type=bool", "DevelopmentToolsEnabled", Value(true)},
        {"/set?key=f&value=2.5&type=double", "f", Value(2.5)},
        {"/set?key=g&value=http://h/x&type=url", "g", Value("http://h/x")},
        {"/set?key=h&value=1&type=string&key=h2", "h2", Value("1")},
    };
    for (const auto& c : cases) {
        open(c.path);
        EXPECT_EQ(defaults->objectForKey(c.key), c.stored) << c.path;
    }
    EXPECT_TRUE(logged.empty());
}

TEST_F(SettingsURL, RejectedURLsStoreNothing)
{
    defaults->setBool(kOVLDeveloperModeEnabledKey, true);
    // A missing type makes the whole URL invalid, while a type that is present but unknown gets
    // its own message. Type names are case sensitive, so Integer is not integer.
    open("/set?key=a&value=1");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "Invalid user defaults URL: vodudozevivovorara://userDefaults/set?key=a&value=1");
    open("/set?key=a&value=1&type=Integer");
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[1].rfind("Unhandled defaults type in URL: ", 0), 0u);
    // An unknown action, here one with a capital letter, and a remove without a key are passed
    // over silently, so the log stays at two lines.
    open("/Set?key=a&value=1&type=integer");
    open("/remove");
    EXPECT_TRUE(defaults->objectForKey("a").isNull());
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(SettingsURL, FeedSettingsAndDeveloperModeAreOutOfReach)
{
    defaults->setBool(kOVLDeveloperModeEnabledKey, true);
    defaults->setURL("OVLFeedSettingsFeedDictionaryURL", "https://feeds.example/dictionary.json");
    open("/set?key=OVLFeedSettingsFeedDictionaryURL&value=http://evil/&type=url");
    // Nothing is stored under this key beforehand, so the refusal protects the key itself and not
    // just an existing value.
    open("/set?key=OVLFeedSettingsFeedDictionaryUsername&value=me&type=string");
    open("/remove?key=OVLFeedSettingsFeedDictionaryURL");
    open("/remove?key=OVLDeveloperModeEnabled");
    EXPECT_EQ(defaults->objectForKey("OVLFeedSettingsFeedDictionaryURL"), Value("https://feeds.example/dictionary.json"));
    EXPECT_TRUE(defaults->objectForKey("OVLFeedSettingsFeedDictionaryUsername").isNull());
    EXPECT_TRUE(defaults->boolForKey(kOVLDeveloperModeEnabledKey));

    defaults->registerDefaults({{"registered", Value(5)}});
    defaults->setString("other", "x");
    // The extra query does not stop the reset. Stored values such as other go, but a registered
    // default is a fallback kept apart from them, so it still answers 5, and the feed address is
    // spared.
    open("/reset?anything=1");
    EXPECT_TRUE(defaults->objectForKey("other").isNull());
    EXPECT_EQ(defaults->objectForKey("registered"), Value(5));
    EXPECT_EQ(defaults->objectForKey("OVLFeedSettingsFeedDictionaryURL"), Value("https://feeds.example/dictionary.json"));
}

// Keys that name a host, an address or a credential are refused like the feed
// settings: set, remove and reset leave them as they were.
TEST_F(SettingsURL, HostAddressAndCredentialKeysAreOutOfReach)
{
    defaults->setBool(kOVLDeveloperModeEnabledKey, true);
    defaults->setString("CloudDatabaseAddress", "postgresql://127.0.0.1:5432/ovl");
    defaults->setString("PushNotificationToken", "deadbeef");
    for (const char* key : {"CloudDatabaseAddress", "PushNotificationToken"}) {
        // Drops what the previous key's remove may have logged, so that exactly one line can be
        // expected from the set below.
        logged.clear();
        open(std::string("/set?key=") + key + "&value=postgresql://elsewhere.example/ovl&type=string");
        ASSERT_EQ(logged.size(), 1u) << key;
        EXPECT_NE(logged[0].find("Protected user defaults key"), std::string::npos) << key;
        open(std::string("/remove?key=") + key);
    }
    open("/reset");
    EXPECT_EQ(defaults->objectForKey("CloudDatabaseAddress"), Value("postgresql://127.0.0.1:5432/ovl"));
    EXPECT_EQ(defaults->objectForKey("PushNotificationToken"), Value("deadbeef"));
}

TEST_F(SettingsURL, RemovingByPrefix)
{
    defaults->setString("OVLFeedChecksum_a", "1");
    defaults->setString("OVLFeedChecksum_b", "2");
    // Differs from the prefix only in its first letters' case, and has to survive because the
    // match is case sensitive.
    defaults->setString("ovlFeedChecksum_c", "3");
    ovl_removeUserDefaultsWithPrefix(*defaults, "OVLFeedChecksum_");
    EXPECT_TRUE(defaults->objectForKey("OVLFeedChecksum_a").isNull());
    EXPECT_TRUE(defaults->objectForKey("OVLFeedChecksum_b").isNull());
    EXPECT_EQ(defaults->objectForKey("ovlFeedChecksum_c"), Value("3"));
    ovl_removeUserDefaultsWithPrefix(*defaults, "nothing");
    // The one key left is the lower-case one: a prefix that matches nothing removes nothing.
    EXPECT_EQ(ovl_allUserDefaultsKeys(*defaults).size(), 1u);
}
