#pragma once

#include <cstdint>
#include <string_view>

namespace foundation {

// The platform's conversions of text to numbers, as user defaults and
// settings URLs use them. Each skips leading white space and reads the
// longest leading number; text that does not begin with one gives 0.
//
// integerValue: optional sign and decimal digits, clamped to 64 bits
// ("12abc" is 12). doubleValue / floatValue: a decimal number with optional
// fraction and exponent, read in the "C" locale ("1.5e3x" is 1500; too large
// gives ±HUGE_VAL). boolValue: true when, after an optional sign and leading
// zeros, the text begins with Y, y, T, t or a digit 1 to 9 ("Yes", "true",
// "007"); false otherwise ("NO", "0", "").
std::int64_t integerValue(std::string_view text);
double doubleValue(std::string_view text);
float floatValue(std::string_view text);
bool boolValue(std::string_view text);

}  // namespace foundation
