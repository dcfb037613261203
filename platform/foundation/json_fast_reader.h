#pragma once

#include <optional>
#include <string_view>

#include "platform/foundation/value.h"

namespace foundation::detail {

// Reads a JSON document with simdjson (SIMD parsing with UTF-8 validation),
// several times faster than a byte-by-byte reader on the large feeds. Nothing
// when simdjson refuses the text: parseJson then asks readJsonDocument, which
// either reads what simdjson leaves out (integers beyond 64 bits, numbers
// closer to zero than a double) or says what is wrong and where.
std::optional<Value> readJsonFast(std::string_view text);

}  // namespace foundation::detail
