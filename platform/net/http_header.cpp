/*
 * Looks up a header by name without regard to case, scanning in stored order: with repeated names
 * the first wins, and the caller gets a copy of its value.
 */
#include "platform/net/http_header.h"

#include <algorithm>
#include <cctype>

namespace net {

std::optional<std::string> headerValue(const HeaderFields& fields, std::string_view name)
{
    auto sameName = [name](const std::pair<std::string, std::string>& field) {
        return std::ranges::equal(field.first, name, [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    auto found = std::ranges::find_if(fields, sameName);
    if (found == fields.end()) return std::nullopt;
    return found->second;
}

}  // namespace net
