/*
 * Replaces or removes chosen characters in text and puts the processor count and network status
 * into simple values. A character set is a function built by one of the first two functions and
 * handed to the replacing one; removal is replacement with nothing.
 */
#include "services/data/string_tools.h"

#include <thread>

#include "platform/foundation/character_set.h"

namespace ovl {

CharacterSet punctuationCharacterSet()
{
    // The closure holds its own copy of the set, so the returned function does not depend on a
    // local.
    return [set = foundation::CharacterSet::punctuation()](char32_t c) { return set.contains(c); };
}

CharacterSet characterSetWithCharactersInString(std::string_view characters)
{
    return [set = foundation::CharacterSet::ofCharacters(characters)](char32_t c) { return set.contains(c); };
}

std::string gvn_stringByReplacingCharactersInSet(std::string_view text, const CharacterSet& set,
                                                 std::string_view replacement)
{
    return foundation::replacingCharacters(text, set, replacement);
}

std::string gvn_stringByRemovingCharactersInSet(std::string_view text, const CharacterSet& set)
{
    return gvn_stringByReplacingCharactersInSet(text, set, "");
}

int ovl_numberOfProcessorCores()
{
    unsigned n = std::thread::hardware_concurrency();
    // The standard library returns 0 when the count is unknown; 1 gives callers a usable number.
    return n == 0 ? 1 : static_cast<int>(n);
}

std::optional<std::string> ovl_reachabilityStatusStringForStatus(int status)
{
    switch (status) {
    case 0: return "Not Reachable";
    case 1: return "Reachable Via WiFi";
    case 2: return "Reachable Via WWAN";
    default: return std::nullopt;
    }
}

std::optional<std::string> ovl_currentReachabilityStatusString(const net::Reachability& reachability)
{
    // Passes only 1 or 0, so the result here always has a value.
    return ovl_reachabilityStatusStringForStatus(reachability.isReachable() ? 1 : 0);
}

}  // namespace ovl
