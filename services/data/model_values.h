#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/value.h"

namespace ovl {

// An identifier list element (a number or a text) as an integer: numbers
// truncate, texts give their leading integer ("12abc" gives 12), anything
// else gives 0.
std::int64_t integerValue(const foundation::Value& element);

// An identifier as feeds give it: a number (truncated) or a text by its
// leading integer; nothing for a missing value or any other kind.
std::optional<std::int64_t> identifierValue(const foundation::Value& value);

// An identifier list element as it is printed in messages: numbers in
// decimal, texts unchanged.
std::string printedElement(const foundation::Value& element);

foundation::Value stringArray(const std::vector<std::string>& strings);

}  // namespace ovl
