/*
 * Collects the matching keys of the standard user defaults first and removes them afterwards, so
 * no entry disappears while the dictionary is being walked.
 */
#include "phone/data/user_defaults_prefix.h"

#include <string>
#include <vector>

#include "platform/foundation/user_defaults.h"

namespace ovl {

void ovl_removeUserDefaultsWithPrefix(std::string_view prefix)
{
    auto& defaults = foundation::UserDefaults::standard();
    std::vector<std::string> keys;
    for (const auto& [key, value] : defaults.dictionaryRepresentation())
        if (key.starts_with(prefix)) keys.push_back(key);
    for (const auto& key : keys) defaults.removeObjectForKey(key);
}

}  // namespace ovl
