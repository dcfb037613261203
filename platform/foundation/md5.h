#pragma once

#include <string>
#include <string_view>

namespace foundation {

// The MD5 checksum of the bytes as 32 lower-case hexadecimal digits (the form
// feed dictionaries list checksums in).
std::string md5Hex(std::string_view bytes);

}  // namespace foundation
