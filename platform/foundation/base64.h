#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/value.h"

namespace foundation {

// Standard base64 (RFC 4648, with padding).
std::string base64Encode(const Data& data);
std::string base64Encode(std::string_view bytes);
// Decodes padded or unpadded base64; whitespace is skipped. Nothing on any
// other character or a length that cannot be base64.
std::optional<Data> base64Decode(std::string_view text);

}  // namespace foundation
