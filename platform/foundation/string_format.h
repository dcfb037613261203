#pragma once

#include <cstdarg>
#include <string>

namespace foundation {

// printf-style formatting into a std::string of any length.
std::string stringWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string stringWithFormatV(const char* format, std::va_list arguments) __attribute__((format(printf, 1, 0)));

}  // namespace foundation
