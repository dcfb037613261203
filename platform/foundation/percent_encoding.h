#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Which characters stay as they are; every other byte of the UTF-8 text is
// written as %XX.
enum class AllowedCharacters {
    Unreserved,     // A-Z a-z 0-9 - . _ ~
    QueryValue,     // what a query item's value may hold: unreserved and !$'()*+,;:@/? (no & = #)
    PathAllowed,    // what a URL path may hold: unreserved and !$&'()*+,=:@/ (no ";")
    QueryAllowed,   // what a whole query may hold: unreserved and !$&'()*+,;=:@/?
};

std::string percentEncode(std::string_view text, AllowedCharacters allowed);
// Decodes %XX escapes; nothing when an escape is malformed or the result is
// not valid UTF-8. A plus sign stays a plus sign.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace foundation
