/*
 * Converts model numbers and dates to and from text. The parsers give no value when characters are
 * left over after what they read. Dates are held as seconds since 1970 in UTC but written in local
 * time with whole seconds, so a round trip keeps the moment and loses the fraction.
 */
#include "phone/data/model_converters.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace ovl {

std::optional<foundation::Value> gvn_numberFromString(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars accepts a leading minus but not a plus.
    if (*begin == '+') ++begin;
    std::int64_t integer = 0;
    auto [ip, iec] = std::from_chars(begin, end, integer);
    // Integers come first so that "42" stays an integer; "42.5" stops at the point, and a number
    // too large for 64 bits overflows, so both go on to the double.
    if (iec == std::errc() && ip == end) return foundation::Value(integer);
    double real = 0;
    // The fixed format leaves an exponent unread, so "1e5" is refused; isfinite turns away "inf"
    // and "nan".
    auto [dp, dec] = std::from_chars(begin, end, real, std::chars_format::fixed);
    if (dec == std::errc() && dp == end && std::isfinite(real)) return foundation::Value(real);
    return std::nullopt;
}

std::string gvn_stringFromNumber(const foundation::Value& number)
{
    if (number.isInteger()) return std::to_string(number.asInteger());
    if (number.isBool()) return number.asBool() ? "1" : "0";
    double d = number.getDouble().value_or(0);
    // Whole values print without a point, 3.0 as "3"; below 1e15 the cast to long long is exact.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

std::optional<foundation::Date> gvn_dateFromString(std::string_view text)
{
    int y, mo, d, h, mi, s;
    int consumed = 0;
    std::string t(text);
    // %n stores where the zone or fraction starts and does not count towards the six fields.
    if (std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6) return std::nullopt;
    std::string_view rest = std::string_view(t).substr(static_cast<std::size_t>(consumed));
    double fraction = 0;
    // A fraction has exactly three digits: ".250Z" gives 0.25 and leaves "Z", while ".2500Z"
    // leaves "0Z" and is refused.
    if (!rest.empty() && rest.front() == '.') {
        if (rest.size() < 4) return std::nullopt;
        for (int i = 1; i <= 3; ++i)
            if (rest[i] < '0' || rest[i] > '9') return std::nullopt;
        fraction = ((rest[1] - '0') * 100 + (rest[2] - '0') * 10 + (rest[3] - '0')) / 1000.0;
        rest.remove_prefix(4);
    }
    int offsetSeconds = 0;
    if (rest == "Z") {
    } else if (rest.size() == 5 || rest.size() == 6) {
        if (rest[0] != '+' && rest[0] != '-') return std::nullopt;
        std::string digits(rest.substr(1));
        if (digits.size() == 5) {
            if (digits[2] != ':') return std::nullopt;
            digits.erase(2, 1);
        }
        for (char c : digits)
            if (c < '0' || c > '9') return std::nullopt;
        int oh = (digits[0] - '0') * 10 + (digits[1] - '0');
        int om = (digits[2] - '0') * 10 + (digits[3] - '0');
        // "+02:00" becomes 7200, subtracted below, so 12:00 there is 10:00 UTC.
        offsetSeconds = (oh * 3600 + om * 60) * (rest[0] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // timegm reads the fields as UTC, where mktime would apply the device's zone.
    std::time_t utc = timegm(&tm);
    return foundation::Date(static_cast<double>(utc - offsetSeconds) + fraction);
}

std::string gvn_stringFromDate(foundation::Date date)
{
    // Rounds down before 1970 too: -0.5 becomes -1, where a plain cast would give 0.
    std::time_t t = static_cast<std::time_t>(std::floor(date.timeIntervalSince1970()));
    std::tm local{};
    localtime_r(&t, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &local);
    return buf;
}

}  // namespace ovl
