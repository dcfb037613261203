/*
 * Turns the start of a text into a number or a truth value without ever failing. Each conversion
 * skips white space, takes one sign and stops at the first character that does not fit. floatValue
 * narrows the result of doubleValue, while boolValue looks at characters only and computes no
 * number.
 */
#include "platform/foundation/user_defaults_text_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace foundation {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view skipSpace(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSpace(text[i])) ++i;
    return text.substr(i);
}

}  // namespace

std::int64_t integerValue(std::string_view text)
{
    text = skipSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Accumulated as a negative number, whose range is one larger.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    bool clamped = false;
    for (char c : text) {
        if (!isDigit(c)) break;
        int digit = c - '0';
        // Tests before multiplying, since signed overflow is undefined. With value at
        // -922337203685477580 a further 8 still fits and gives exactly the lowest number; a
        // further 9 makes the bound -922337203685477579, so the result is clamped.
        if (value < (lowest + digit) / 10) {
            clamped = true;
            break;
        }
        value = value * 10 - digit;
    }
    if (clamped) return negative ? lowest : std::numeric_limits<std::int64_t>::max();
    if (negative) return value;
    // The lowest number has no positive counterpart, so "9223372036854775808" must not be negated
    // and gives the maximum.
    return value == lowest ? std::numeric_limits<std::int64_t>::max() : -value;
}

double doubleValue(std::string_view text)
{
    text = skipSpace(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // The longest prefix of the form digits [. digits] [e [sign] digits].
    std::size_t end = 0, digits = 0;
    while (end < text.size() && isDigit(text[end])) ++end, ++digits;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && isDigit(text[end])) ++end, ++digits;
    }
    // Covers "", "." and "abc"; "inf" and "nan" also end here and never reach from_chars.
    if (digits == 0) return 0.0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        // An exponent counts only with a digit in it: "2e+" is read as 2.
        if (e < text.size() && isDigit(text[e])) {
            while (e < text.size() && isDigit(text[e])) ++e;
            end = e;
        }
    }
    double value = 0.0;
    // from_chars accepts no leading plus, which is why the sign was taken off above and is applied
    // at the end.
    auto [ptr, error] = std::from_chars(text.data(), text.data() + end, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; tell overflow from underflow by the exponent's sign.
        std::string_view number = text.substr(0, end);
        auto e = number.find_first_of("eE");
        // "1e-400" becomes 0 and "1e400" becomes HUGE_VAL.
        bool tiny = e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
    }
    return negative ? -value : value;
}

float floatValue(std::string_view text)
{
    double d = doubleValue(text);
    // Checked first because converting a double outside the range of float is undefined.
    if (std::isinf(d) || std::fabs(d) > std::numeric_limits<float>::max()) return d < 0 ? -HUGE_VALF : HUGE_VALF;
    return static_cast<float>(d);
}

bool boolValue(std::string_view text)
{
    text = skipSpace(text);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i >= text.size()) return false;
    char c = text[i];
    // Zeros are already skipped, so "010" is true, but "0.5" stops at the point and is false.
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace foundation
