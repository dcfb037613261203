#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lm {

// RFC 4648 base64 with padding and no line breaks.
std::string base64Encode(const unsigned char* bytes, std::size_t count);
// Tolerant decoding: reads up to the first "=" or the first character outside
// the alphabet and ignores the rest; a final group of two or three characters
// gives one or two bytes.
std::string base64Decode(std::string_view text);

}  // namespace lm
