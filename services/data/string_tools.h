#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/reachability.h"

namespace ovl {

// A set of Unicode characters, as a membership test on code points.
using CharacterSet = std::function<bool(char32_t)>;

// The Unicode punctuation characters (general categories P*).
CharacterSet punctuationCharacterSet();
// The characters of the given UTF-8 text.
CharacterSet characterSetWithCharactersInString(std::string_view characters);

// Every character of the set in the UTF-8 text becomes one copy of the
// replacement; invalid UTF-8 bytes are kept as they are.
std::string gvn_stringByReplacingCharactersInSet(std::string_view text, const CharacterSet& set,
                                                 std::string_view replacement);
std::string gvn_stringByRemovingCharactersInSet(std::string_view text, const CharacterSet& set);

// The processors the host reports.
int ovl_numberOfProcessorCores();

// "Not Reachable" (0), "Reachable Via WiFi" (1), "Reachable Via WWAN" (2);
// nothing for any other status.
std::optional<std::string> ovl_reachabilityStatusStringForStatus(int status);

// The text of the monitor's current status. A reachable host counts as
// reached through WiFi (the only kind of network this platform tells apart);
// a monitor that has not probed yet counts as not reachable.
std::optional<std::string> ovl_currentReachabilityStatusString(const net::Reachability& reachability);

}  // namespace ovl
