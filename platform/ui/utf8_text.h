#pragma once

#include <cstddef>
#include <string>

namespace ui {

// The byte length of the last character of a UTF-8 text (0 when empty).
std::size_t lastCharacterLength(const std::string& text);
// The number of characters (code points) of a UTF-8 text.
std::size_t characterCount(const std::string& text);

}  // namespace ui
