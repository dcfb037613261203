#pragma once

#include <string>
#include <string_view>

namespace channel_service {

// The MD5 checksum of the bytes as 32 lower-case hexadecimal digits, the form
// the feed dictionary lists.
std::string md5Hex(std::string_view bytes);

}  // namespace channel_service
