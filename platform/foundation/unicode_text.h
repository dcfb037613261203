#pragma once

#include <string>
#include <string_view>

#include <unicode/unistr.h>

namespace foundation {

// UTF-8 to ICU's UTF-16 strings and back; invalid UTF-8 bytes become U+FFFD.
inline icu::UnicodeString unicodeString(std::string_view utf8)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

inline std::string utf8String(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace foundation
