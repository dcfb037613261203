/*
 * Reads a colour from hex text with an optional "0x" or "#" prefix, stopping at the first
 * character that is not a hex digit. Text without a leading digit gives no colour.
 */
#include "services/data/hex_color.h"

#include <cctype>
#include <cstdint>

namespace ovl {

namespace {

bool startsWithHexPrefix(std::string_view s)
{
    return s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<ui::Color> gvnColorWithHexString(std::string_view text)
{
    if (startsWithHexPrefix(text))
        text.remove_prefix(2);
    else if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);

    // Scanner rules: leading white space, then an optional further 0x prefix.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    // The prefix goes only when a digit follows: "#0x" keeps its 0 and reads as value 0.
    if (startsWithHexPrefix(text) && text.size() > 2 && hexDigit(text[2]) >= 0) text.remove_prefix(2);

    std::uint32_t value = 0;
    bool any = false;
    for (char c : text) {
        int d = hexDigit(c);
        if (d < 0) break;
        value = (value << 4) | static_cast<std::uint32_t>(d);  // bits beyond 32 fall off, as with overflow
        any = true;
    }
    if (!any) return std::nullopt;
    // Keeps the low 24 bits, so "80FF8800" gives 0xFF8800.
    return ui::Color::hex(value & 0xFFFFFF);
}

}  // namespace ovl
