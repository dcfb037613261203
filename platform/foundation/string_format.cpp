/*
 * Formats by running vsnprintf twice, first to measure and then to write into a string of that
 * size.
 */
#include "platform/foundation/string_format.h"

#include <cstdio>

namespace foundation {

std::string stringWithFormatV(const char* format, std::va_list arguments)
{
    // Measuring uses up its argument list, so it works on a copy and leaves the original for the
    // second pass.
    std::va_list measuring;
    va_copy(measuring, arguments);
    int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0) return {};
    // The extra byte holds the terminating null, cut off again below.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string stringWithFormat(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::string text = stringWithFormatV(format, arguments);
    va_end(arguments);
    return text;
}

}  // namespace foundation
