/*
 * Changes stored user defaults as a URL asks, its path choosing between reset, set and remove, and
 * offers helpers that list or remove keys in bulk. The handler first requires developer mode, then
 * tests each key it would touch against the protected ones, and synchronizes after the change.
 * Reset and the prefix helper both start from the same filtered enumeration. The bulk removal
 * helpers neither test for protected keys nor synchronize, so both are left to their caller.
 */
#include "services/data/settings_url.h"

#include <map>
#include <optional>

#include "services/data/deep_link_url.h"
#include "platform/cloud/device.h"
#include "platform/foundation/log.h"
#include "platform/foundation/user_defaults_text_values.h"

namespace ovl {

namespace {

// The "key", "value" and "type" parameters, read like every URL of the
// application's scheme; a value that does not decode counts as empty.
std::map<std::string, std::string> parameters(const std::optional<std::string>& query)
{
    // A name that occurs twice keeps its last value: key=a&key=b gives "b". Names other than the
    // three are dropped.
    std::map<std::string, std::string> found;
    // The empty map makes "/set" log and stop and "/remove" do nothing, since both then see an
    // empty key.
    if (!query) return found;
    for (const auto& [name, value] : ovl_queryParameters(*query))
        if (name == "key" || name == "value" || name == "type") found[name] = value.value_or("");
    return found;
}

}  // namespace

bool isProtectedFromSettingsURLs(std::string_view key)
{
    // The developer-mode setting, and every key that names a host, an address
    // or a credential: the cloud database's address (the device sends its
    // account role and keychain password there) and the push token the
    // application delegate stores.
    static constexpr std::string_view exact[] = {kOVLDeveloperModeEnabledKey, cloud::kCloudDatabaseAddressKey,
                                                 "PushNotificationToken"};
    for (const auto protectedKey : exact)
        if (key == protectedKey) return true;
    // A prefix test, unlike the exact comparisons above, so a new key is covered as soon as its
    // name begins this way. Case counts in both.
    return key.starts_with("OVLFeedSettings");
}

// Clears the application domain as a whole, without the key-by-key test for protected names that
// "/reset" makes.
void gvn_resetUserDefaults(foundation::UserDefaults& defaults) { defaults.resetApplicationDomain(); }

void gvn_handleUserDefaultsURL(foundation::UserDefaults& defaults, const foundation::Url& url)
{
    // Comes before the path is read, so with the mode off no branch runs and nothing is logged.
    if (!defaults.boolForKey(kOVLDeveloperModeEnabledKey)) return;
    const std::string& path = url.path();
    if (path == "/reset") {
        // Everything the application stored, except what links may never touch.
        for (const auto& key : ovl_allUserDefaultsKeys(defaults))
            if (!isProtectedFromSettingsURLs(key)) defaults.removeObjectForKey(key);
        defaults.synchronize();
        return;
    }
    auto params = parameters(url.query());
    // An absent parameter and one with an empty value both read as an empty string, so the checks
    // below need only empty().
    auto get = [&params](const char* name) {
        auto it = params.find(name);
        return it == params.end() ? std::string() : it->second;
    };
    const std::string key = get("key");
    if (path == "/set") {
        const std::string value = get("value"), type = get("type");
        // All three are needed, so a URL cannot store an empty string:
        // "/set?key=K&value=&type=string" is logged and dropped.
        if (key.empty() || value.empty() || type.empty()) {
            foundation::log("Invalid user defaults URL: " + url.absoluteString());
            return;
        }
        if (isProtectedFromSettingsURLs(key)) {
            foundation::log("Protected user defaults key in URL: " + url.absoluteString());
            return;
        }
        // The type picks both the conversion and the setter: value=7 with type=integer stores a
        // number, with type=string the text "7". Names must match exactly, so "Integer" ends in
        // the last branch and stores nothing.
        if (type == "integer")
            defaults.setInteger(key, foundation::integerValue(value));
        else if (type == "float")
            defaults.setFloat(key, foundation::floatValue(value));
        else if (type == "double")
            defaults.setDouble(key, foundation::doubleValue(value));
        else if (type == "bool")
            defaults.setBool(key, foundation::boolValue(value));
        else if (type == "url")
            defaults.setURL(key, value);
        else if (type == "string")
            defaults.setString(key, value);
        else
            foundation::log("Unhandled defaults type in URL: " + url.absoluteString());
        defaults.synchronize();
    } else if (path == "/remove") {
        // Unlike "/set", a refused removal leaves no log entry.
        if (key.empty() || isProtectedFromSettingsURLs(key)) return;
        defaults.removeObjectForKey(key);
        defaults.synchronize();
    }
}

std::vector<std::string> ovl_allUserDefaultsKeys(const foundation::UserDefaults& defaults)
{
    return ovl_userDefaultKeysFilteredWithPredicate(defaults, {});
}

std::vector<std::string> ovl_userDefaultKeysFilteredWithPredicate(
    const foundation::UserDefaults& defaults, const std::function<bool(const std::string&)>& predicate)
{
    // The keys are copied out first, which lets callers remove entries while they walk the result.
    std::vector<std::string> keys;
    // An empty std::function tests false and so accepts every key; calling it would throw.
    // ovl_allUserDefaultsKeys() relies on this by passing {}.
    for (const auto& [key, value] : defaults.dictionaryRepresentation())
        if (!predicate || predicate(key)) keys.push_back(key);
    return keys;
}

void ovl_removeUserDefaultsWithPrefix(foundation::UserDefaults& defaults, std::string_view prefix)
{
    // compare() looks at no more than the prefix's length, and a key shorter than the prefix does
    // not match. An empty prefix matches every key.
    auto keys = ovl_userDefaultKeysFilteredWithPredicate(
        defaults, [prefix](const std::string& key) { return key.compare(0, prefix.size(), prefix) == 0; });
    ovl_removeUserDefaultForKeys(defaults, keys);
}

void ovl_removeUserDefaultForKeys(foundation::UserDefaults& defaults, const std::vector<std::string>& keys)
{
    for (const auto& key : keys) defaults.removeObjectForKey(key);
}

}  // namespace ovl
