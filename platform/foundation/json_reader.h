#pragma once

#include <string_view>

#include "platform/foundation/json.h"

namespace foundation {

// Reads a JSON document (RFC 8259) straight into a Value, without an
// intermediate tree: the feeds are large and read often, and building a
// second tree and copying it doubled the cost of every feed load. Strict:
// no comments, no trailing commas, no leading zeros, no control characters
// in strings, nothing after the document. A repeated member name keeps the
// last value. Nesting deeper than 512 levels is refused.
JsonParseResult readJsonDocument(std::string_view text);

}  // namespace foundation
