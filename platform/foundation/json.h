#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/value.h"

namespace foundation {

struct JsonParseResult {
    std::optional<Value> value;  // empty when the text is not JSON
    std::string error;           // what was wrong, with its position
    explicit operator bool() const { return value.has_value(); }
};

// Parses a JSON document. Integers become Integer values (those beyond 64 bits
// become Double), numbers with a fraction or exponent become Double, true and
// false become Bool.
JsonParseResult parseJson(std::string_view text);

// Writes a value as JSON. Dates become their seconds since 1970, data becomes
// base64 text, object references become null: callers that need more convert
// first. A non-finite double becomes null.
std::string writeJson(const Value& value, bool pretty = false);

// True when the value can be written as a JSON document: the top is an array
// or a dictionary, everything inside is null, bool, number, string, array or
// dictionary, and no double is NaN or infinite.
bool isValidJsonObject(const Value& value);

}  // namespace foundation
