#pragma once

#include <string_view>

#include "platform/foundation/json.h"

namespace foundation {

// Reads a JSON document (RFC 8259) straight into a Value, without an
// intermediate tree: the feeds are large and read often, and building a
// second tree and copying it doubled the cost of every feed load. Strict:
// no comments, no trailing commas, no leading zeros, no control characters
// in strings, nothing after the document. A repeated member name keeps the
// last value. Nesting deeper than 512 levels is refused. Strings must be
// valid UTF-8, and \u escapes may not leave a surrogate unpaired. Numbers: an
// integer that fits 64 bits (signed) is an Integer, any other number the
// nearest Double; one beyond a double's range (1e400) is refused, one closer
// to zero than the smallest double (1e-400) reads as 0. Errors name the line
// and column of the fault.
JsonParseResult readJsonDocument(std::string_view text);

}  // namespace foundation
