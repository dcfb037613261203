#pragma once

#include <cstdarg>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/value.h"

namespace foundation {

// A decimal number that fills the whole text, read with the POSIX locale
// ("12", "-4.5", "+3", "1e3"); nothing for "12abc", "", " 12". Integers that
// fit 64 bits stay Integer values, everything else is a Double.
std::optional<Value> parseDecimalNumber(std::string_view text);

// The plain decimal text of a number: 42 gives "42", 4.5 gives "4.5",
// 1e20 gives "100000000000000000000"; a bool gives "1" or "0".
std::string decimalText(const Value& number);
std::string decimalText(double number);

// printf into a std::string.
std::string stringWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string stringWithFormatV(const char* format, va_list args);

}  // namespace foundation
