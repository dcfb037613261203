#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

// Header fields in the order they were sent or received. Names compare without
// regard to case, as HTTP defines.
using HeaderFields = std::vector<std::pair<std::string, std::string>>;

// The value of the first field of that name, or nothing.
std::optional<std::string> headerValue(const HeaderFields& fields, std::string_view name);

}  // namespace net
