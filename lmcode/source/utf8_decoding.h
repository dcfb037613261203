#pragma once

#include <cstdint>
#include <string_view>

namespace lm {

// Decodes one UTF-8 sequence at cursor and moves cursor past it, never beyond
// end. Tolerant by design, for text layout: continuation bytes are taken as
// they come; a stray continuation byte or a byte 248-255 is one code point of
// its own value; a sequence cut off by the end is one code point and the
// cursor stops at end. cursor must be below end.
std::uint32_t utf8Next(const char*& cursor, const char* end);
// How many code points utf8Next finds in the text.
int utf8Length(std::string_view text);

}  // namespace lm
