/*
 * Formats a number of seconds as unit text or as clock text. Both forms truncate instead of
 * rounding, so a second counts only once it is complete, and an interval that is not finite is
 * treated as zero.
 */
#include "services/data/duration_text.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace ovl {

namespace {

// Truncates toward zero into an int; NaN gives 0 and values beyond the int
// range saturate, so no input is undefined behaviour.
int truncated(double v)
{
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Callers pass zero or more: -5 would come out as "0-5". From 100 on, the digits are kept in full.
std::string twoDigits(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, n <= 9 ? "0%d" : "%d", n);
    return buf;
}

}  // namespace

TimeSplit convertTimeInterval(double interval)
{
    if (!std::isfinite(interval)) return {};
    TimeSplit split;
    split.seconds = truncated(std::fmod(interval, 60.0));
    // Reduced modulo 60 before truncation: 3725 gives 62.08, then 2.08, so 2 minutes beside 1 hour
    // and 5 seconds.
    split.minutes = truncated(std::fmod(interval / 60.0, 60.0));
    split.hours = truncated(interval / 3600.0);
    return split;
}

std::string ovlHMSStringWithTimeInterval(double interval)
{
    TimeSplit t = convertTimeInterval(interval);
    std::string text;
    auto append = [&text](int n, char unit) {
        if (!text.empty()) text += ' ';
        text += std::to_string(n);
        text += unit;
    };
    if (t.hours >= 1) append(t.hours, 'h');
    if (t.hours > 0 || t.minutes > 0) append(t.minutes, 'm');
    // A larger unit brings the smaller ones with it, even at zero: 3600 gives "1h 0m 0s".
    if (t.hours > 0 || t.minutes > 0 || t.seconds > 0) append(t.seconds, 's');
    return text;
}

std::string ovlMMSSStringWithTimeInterval(double interval)
{
    int s = std::isfinite(interval) ? truncated(interval) : 0;
    if (s >= 60) {
        int minutes = truncated(interval / 60.0);
        return twoDigits(minutes) + ":" + twoDigits(s % 60);
    }
    if (s < 0) s = 0;
    return "00:" + twoDigits(s);
}

}  // namespace ovl
