/*
 * Checks where the feed settings end up: the user name in the user defaults, the password in the
 * keychain under that name. Both tests write through OVLFeedSettingsUtility and then read the
 * keychain and the defaults directly, so a value kept in the wrong store shows up.
 */
#include "services/data/feed_settings_utility.h"

#include <gtest/gtest.h>

#include "platform/foundation/keychain.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/user_defaults.h"
#include "tests/services/data/data_test_environment.h"

namespace {

using ovl::OVLFeedSettingsUtility;

TEST(FeedSettings, PasswordLivesInTheKeychainOnly)
{
    ovl::test::DataTestEnvironment environment;
    std::vector<std::optional<std::string>> usersBeforeChange;
    // The observer asks the settings for the user name instead of reading the notification, so
    // what it records shows whether the post came before the write.
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        ovl::kOVLFeedSettingsUtilityCredentialsWillChangeNotification, nullptr,
        [&](const foundation::Notification&) { usersBeforeChange.push_back(OVLFeedSettingsUtility::feedDictionaryUsername()); });

    OVLFeedSettingsUtility::setFeedDictionaryUsername("viewer", "s3cret-Pa55");
    EXPECT_EQ(OVLFeedSettingsUtility::feedDictionaryUsername(), "viewer");
    EXPECT_EQ(OVLFeedSettingsUtility::feedDictionaryPassword(), "s3cret-Pa55");
    EXPECT_EQ(foundation::Keychain::shared().password(OVLFeedSettingsUtility::keychainService(), "viewer"), "s3cret-Pa55");
    const std::string defaultsFile = ovl::test::readFile(foundation::UserDefaults::standard().file());
    // Finding the user name proves the file has been written, so the missing password below can't
    // be explained by a late flush.
    EXPECT_NE(defaultsFile.find("viewer"), std::string::npos);
    EXPECT_EQ(defaultsFile.find("s3cret-Pa55"), std::string::npos);

    OVLFeedSettingsUtility::setFeedDictionaryUsername("viewer", "");
    // An empty password reads back as no password, not as an empty string.
    EXPECT_FALSE(OVLFeedSettingsUtility::feedDictionaryPassword());

    OVLFeedSettingsUtility::setFeedDictionaryUsername("viewer", "other");
    OVLFeedSettingsUtility::setFeedDictionaryUsername(std::nullopt, std::nullopt);
    EXPECT_FALSE(OVLFeedSettingsUtility::feedDictionaryUsername());
    EXPECT_FALSE(foundation::Keychain::shared().password(OVLFeedSettingsUtility::keychainService(), "viewer"));
    // Each change is announced while the old credentials still stand.
    EXPECT_EQ(usersBeforeChange, (std::vector<std::optional<std::string>>{std::nullopt, "viewer", "viewer", "viewer"}));
}

TEST(FeedSettings, DictionaryURLAndReset)
{
    ovl::test::DataTestEnvironment environment;
    OVLFeedSettingsUtility::setFeedDictionaryURL("http://127.0.0.1:9/feeds/ov/mobile/3268/dictionary.json");
    EXPECT_EQ(OVLFeedSettingsUtility::feedDictionaryURL(), "http://127.0.0.1:9/feeds/ov/mobile/3268/dictionary.json");
    OVLFeedSettingsUtility::setFeedDictionaryUsername("viewer", "pw");
    // The setter keeps the password out of the defaults, so the test plants one there by hand;
    // resetDefaults has to clear this key too.
    foundation::UserDefaults::standard().setString(ovl::kOVLFeedSettingsFeedDictionaryPasswordKey, "left by an old version");
    OVLFeedSettingsUtility::resetDefaults();
    EXPECT_FALSE(OVLFeedSettingsUtility::feedDictionaryURL());
    EXPECT_FALSE(OVLFeedSettingsUtility::feedDictionaryUsername());
    EXPECT_FALSE(foundation::UserDefaults::standard().stringForKey(ovl::kOVLFeedSettingsFeedDictionaryPasswordKey));
    EXPECT_FALSE(foundation::Keychain::shared().password(OVLFeedSettingsUtility::keychainService(), "viewer"));
}

}  // namespace
