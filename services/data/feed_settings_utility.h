#pragma once

#include <optional>
#include <string>

namespace ovl {

inline constexpr const char* kOVLFeedSettingsUtilityCredentialsWillChangeNotification =
    "kOVLFeedSettingsUtilityCredentialsWillChangeNotification";
inline constexpr const char* kOVLFeedSettingsFeedDictionaryURLKey = "OVLFeedSettingsFeedDictionaryURL";
inline constexpr const char* kOVLFeedSettingsFeedDictionaryUsernameKey = "OVLFeedSettingsFeedDictionaryUsername";
// Nothing writes it; resetDefaults removes what older installations left.
inline constexpr const char* kOVLFeedSettingsFeedDictionaryPasswordKey = "OVLFeedSettingsFeedDictionaryPassword";

// The feed settings a developer can override: the feed dictionary URL and
// the user name in the user defaults, the password in the keychain (never in
// the user defaults or a log).
struct OVLFeedSettingsUtility {
    static std::optional<std::string> feedDictionaryURL();
    static void setFeedDictionaryURL(const std::optional<std::string>& url);

    static std::optional<std::string> feedDictionaryUsername();
    static std::optional<std::string> feedDictionaryPassword();
    // Posts kOVLFeedSettingsUtilityCredentialsWillChangeNotification first.
    // An empty user name forgets the stored user and its password; an empty
    // password forgets the password of the user.
    static void setFeedDictionaryUsername(const std::optional<std::string>& username,
                                          const std::optional<std::string>& password);

    static void resetDefaults();

    // The keychain service of the feed password.
    static std::string keychainService();
};

}  // namespace ovl
