/*
 * Turns bytes into %XX escapes and back. percentEncode() works byte by byte, so a multi-byte UTF-8
 * character becomes several escapes. percentDecode() gives up at the first malformed escape and
 * checks for UTF-8 once the whole text is decoded, since one character may span escapes.
 */
#include "platform/foundation/percent_encoding.h"

#include <cstring>

#include <utf8.h>

namespace foundation {

namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool isAllowed(unsigned char c, AllowedCharacters allowed)
{
    if (isUnreserved(c)) return true;
    // strchr also finds the terminating zero of its string, so without this test a zero byte would
    // pass as allowed.
    if (c == 0) return false;
    switch (allowed) {
    case AllowedCharacters::Unreserved: return false;
    case AllowedCharacters::QueryValue: return std::strchr("!$'()*+,;:@/?", c) != nullptr;
    case AllowedCharacters::PathAllowed: return std::strchr("!$&'()*+,=:@/", c) != nullptr;
    case AllowedCharacters::QueryAllowed: return std::strchr("!$&'()*+,;=:@/?", c) != nullptr;
    }
    return false;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string percentEncode(std::string_view text, AllowedCharacters allowed)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so bytes from 0x80 up give table indexes of 0 to 15: 0xC3 splits into 12 and 3
        // and is written %C3.
        auto c = static_cast<unsigned char>(ch);
        if (isAllowed(c, allowed)) {
            out += ch;
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::optional<std::string> percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must be there: "%4" has size 2, and 0 + 2 >= 2 rejects it.
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = hexValue(text[i + 1]);
        int lo = hexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    if (!utf8::is_valid(out.begin(), out.end())) return std::nullopt;
    return out;
}

}  // namespace foundation
