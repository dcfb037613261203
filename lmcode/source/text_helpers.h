#pragma once

#include <string>

namespace lm {

// Byte-wise case mapping of the C library; bytes 128 to 255 stay as they are.
std::string toUpperCase(const std::string& text);
std::string toLowerCase(const std::string& text);
// Upper-cases the first byte and every byte after a space; the rest keep
// their case.
std::string toTitleCase(const std::string& text);
// The decimal number at the start of the text (after blanks, with an
// optional sign), 0 when there is none; clamped to the int range.
int toInt(const std::string& text);

}  // namespace lm
