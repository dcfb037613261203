/*
 * Converts dates to whole milliseconds and back, rounding to the nearest so that floating-point
 * error does not cost a millisecond.
 */
#include "services/data/entry_milliseconds.h"

#include <cmath>

namespace ovl {

std::optional<std::int64_t> millisecondsOf(const foundation::Date& date)
{
    const double milliseconds = std::round(date.timeIntervalSince1970() * 1000.0);
    // Kept below the 64-bit limit, since casting a larger double is undefined behaviour.
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(milliseconds);
}

foundation::Date dateOfMilliseconds(std::int64_t milliseconds)
{
    return foundation::Date(static_cast<double>(milliseconds) / 1000.0);
}

}  // namespace ovl
