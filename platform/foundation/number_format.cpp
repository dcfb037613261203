/*
 * Converts text to number Values and numbers to text, and wraps printf formatting in std::string.
 * Parsing tries a 64-bit integer before a double; printing chooses between whole-number digits and
 * the shortest round-trip form.
 */
#include "platform/foundation/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace foundation {

std::optional<Value> parseDecimalNumber(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars accepts a minus but no plus, so one plus is dropped; "+" and "++3" are refused
    // below.
    if (*begin == '+') ++begin;
    if (begin == end || *begin == '+') return std::nullopt;
    std::int64_t integer = 0;
    auto [ip, iec] = std::from_chars(begin, end, integer);
    if (iec == std::errc() && ip == end) return Value(integer);
    // Reached by "1e3", where the integer read stops at the e, and by 9223372036854775808, which
    // overflows int64.
    double real = 0;
    auto [dp, dec] = std::from_chars(begin, end, real, std::chars_format::general);
    if (dec == std::errc() && dp == end && std::isfinite(real)) return Value(real);
    return std::nullopt;
}

std::string decimalText(double number)
{
    if (!std::isfinite(number)) return std::isnan(number) ? "nan" : (number > 0 ? "inf" : "-inf");
    // Below 1e21 a whole number has at most 21 digits, so buf has room; 1e21 itself gives "1e+21".
    if (number == std::trunc(number) && std::fabs(number) < 1e21) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f", number);
        return buf;
    }
    // The shortest text that reads back as the same double.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, number);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string decimalText(const Value& number)
{
    if (number.isInteger()) return std::to_string(number.asInteger());
    if (number.isBool()) return number.asBool() ? "1" : "0";
    return decimalText(number.getDouble().value_or(0));
}

std::string stringWithFormatV(const char* format, va_list args)
{
    va_list copy;
    // vsnprintf uses up its va_list, so measuring takes a copy and args stays fresh for the second
    // pass.
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(size) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(size));
}

std::string stringWithFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = stringWithFormatV(format, args);
    va_end(args);
    return text;
}

}  // namespace foundation
