#pragma once

#include <cstdint>
#include <string_view>

namespace lm {

// Shown in place of bytes that are not valid UTF-8.
constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

// Decodes one UTF-8 sequence at cursor and moves cursor past it, never beyond
// end. cursor must be below end. Bytes that are not valid UTF-8 (a stray
// continuation byte, a byte that never starts a sequence, an overlong form, a
// surrogate, a value beyond U+10FFFF, a sequence cut off by another byte or
// by the end) give kReplacementCharacter, and the cursor steps over exactly
// the bad bytes: the longest start of a valid sequence, at least one byte.
// The byte that cut a sequence short is decoded on the next call.
std::uint32_t utf8Next(const char*& cursor, const char* end);
// How many code points utf8Next finds in the text.
int utf8Length(std::string_view text);

}  // namespace lm
