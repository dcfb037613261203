/*
 * Keeps the overriding feed dictionary address and login across launches. The address and user
 * name go to the user defaults, while the password goes to the keychain under that user name, so
 * reading or removing a password first needs the name. Both setters finish by synchronizing the
 * defaults, and a failed keychain call is only logged, not returned to the caller.
 */
#include "services/data/feed_settings_utility.h"

#include "services/data/data_settings.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/user_defaults.h"

namespace ovl {

namespace {

foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }

void logKeychainError()
{
    // An empty error text logs nothing, so a lookup that fails without one stays silent.
    const std::string error = foundation::Keychain::shared().lastError();
    if (!error.empty()) foundation::logf("Keychain error: %s", error.c_str());
}

}  // namespace

std::string OVLFeedSettingsUtility::keychainService() { return OVLDataSettings::shared().bundleIdentifier + ".OVLFeedSettings"; }

std::optional<std::string> OVLFeedSettingsUtility::feedDictionaryURL()
{
    return defaults().URLForKey(kOVLFeedSettingsFeedDictionaryURLKey);
}

void OVLFeedSettingsUtility::setFeedDictionaryURL(const std::optional<std::string>& url)
{
    if (url) defaults().setURL(kOVLFeedSettingsFeedDictionaryURLKey, *url);
    else defaults().removeObjectForKey(kOVLFeedSettingsFeedDictionaryURLKey);
    defaults().synchronize();
}

std::optional<std::string> OVLFeedSettingsUtility::feedDictionaryUsername()
{
    return defaults().stringForKey(kOVLFeedSettingsFeedDictionaryUsernameKey);
}

std::optional<std::string> OVLFeedSettingsUtility::feedDictionaryPassword()
{
    const auto user = feedDictionaryUsername();
    // The user name is the keychain account; without it there is no entry to look up.
    if (!user) return std::nullopt;
    auto password = foundation::Keychain::shared().password(keychainService(), *user);
    if (!password) logKeychainError();
    return password;
}

void OVLFeedSettingsUtility::setFeedDictionaryUsername(const std::optional<std::string>& username,
                                                       const std::optional<std::string>& password)
{
    // Posted before any write, so observers that run during the post still read the old
    // credentials.
    foundation::NotificationCenter::defaultCenter().post(kOVLFeedSettingsUtilityCredentialsWillChangeNotification);
    auto& keychain = foundation::Keychain::shared();
    if (username && !username->empty()) {
        defaults().setString(kOVLFeedSettingsFeedDictionaryUsernameKey, *username);
        // A null or empty password removes the entry instead of storing a blank one.
        const bool stored = password && !password->empty() ? keychain.setPassword(keychainService(), *username, *password)
                                                            : keychain.deletePassword(keychainService(), *username);
        if (!stored) logKeychainError();
    } else {
        // Read before the name is removed, since the name is needed to find the keychain entry to
        // delete.
        const auto previous = feedDictionaryUsername();
        defaults().removeObjectForKey(kOVLFeedSettingsFeedDictionaryUsernameKey);
        if (previous && !keychain.deletePassword(keychainService(), *previous)) logKeychainError();
    }
    defaults().synchronize();
}

void OVLFeedSettingsUtility::resetDefaults()
{
    // Must come before the removals below: it needs the stored user name to find the password to
    // delete.
    setFeedDictionaryUsername(std::nullopt, std::nullopt);
    defaults().removeObjectForKey(kOVLFeedSettingsFeedDictionaryURLKey);
    defaults().removeObjectForKey(kOVLFeedSettingsFeedDictionaryUsernameKey);
    defaults().removeObjectForKey(kOVLFeedSettingsFeedDictionaryPasswordKey);
    defaults().synchronize();
}

}  // namespace ovl
