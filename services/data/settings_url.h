#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/url.h"
#include "platform/foundation/user_defaults.h"

namespace ovl {

// The developer-mode setting. Settings URLs act only while it is on, and no
// URL can turn it on: it is set on the device (settings file or a developer
// screen), so a link from outside can never rewrite settings.
inline constexpr const char* kOVLDeveloperModeEnabledKey = "OVLDeveloperModeEnabled";

// True for keys a settings URL never writes or removes: the developer-mode
// setting itself, the feed URL and credential keys ("OVLFeedSettings..."),
// the cloud database address and the push token.
bool isProtectedFromSettingsURLs(std::string_view key);

// Applies a settings URL ("<scheme>://userDefaults/set?key=K&value=V&type=T",
// ".../remove?key=K", ".../reset") to the defaults. Does nothing unless
// developer mode is on; problems are only logged.
void gvn_handleUserDefaultsURL(foundation::UserDefaults& defaults, const foundation::Url& url);

// Removes every setting the application stored; registered defaults stay.
void gvn_resetUserDefaults(foundation::UserDefaults& defaults);

// Defaults enumeration.
std::vector<std::string> ovl_allUserDefaultsKeys(const foundation::UserDefaults& defaults);
std::vector<std::string> ovl_userDefaultKeysFilteredWithPredicate(
    const foundation::UserDefaults& defaults, const std::function<bool(const std::string&)>& predicate);
// Removes every key that begins with the prefix (case-sensitive).
void ovl_removeUserDefaultsWithPrefix(foundation::UserDefaults& defaults, std::string_view prefix);
void ovl_removeUserDefaultForKeys(foundation::UserDefaults& defaults, const std::vector<std::string>& keys);

}  // namespace ovl
