#pragma once

#include <string_view>

namespace ovl {

// Removes every key of the standard user defaults that begins with the prefix.
void ovl_removeUserDefaultsWithPrefix(std::string_view prefix);

}  // namespace ovl
