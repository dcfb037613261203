#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/date.h"
#include "platform/foundation/time_zone.h"

namespace foundation {

// Dates to text and back with a fixed pattern ("yyyyMMddHHmmssZZZ",
// "EEE. MMM d", "h:mma"; the platform's pattern letters), a zone and a
// locale. The locale defaults to POSIX ("en_US_POSIX"), which is what feed
// data must be read and written with whatever the device's locale is.
// Reading is strict: the whole text must match the pattern.
class DateFormatter {
public:
    explicit DateFormatter(std::string pattern, TimeZone zone = TimeZone::device(),
                           std::string locale = "en_US_POSIX");
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    std::string stringFromDate(Date date) const;
    std::optional<Date> dateFromString(std::string_view text) const;

    const std::string& pattern() const { return pattern_; }
    const TimeZone& timeZone() const { return zone_; }

private:
    struct Impl;
    std::string pattern_;
    TimeZone zone_;
    std::unique_ptr<Impl> impl_;
};

// ISO 8601 extended date and time: "2016-03-01T20:00:00Z", "...+0100",
// "...+01:00", optionally with ".SSS" before the zone.
std::optional<Date> dateFromISO8601(std::string_view text);
// "yyyy-MM-dd'T'HH:mm:ssZ" in the zone, the offset as a sign and four digits.
std::string iso8601StringFromDate(Date date, const TimeZone& zone = TimeZone::device());

}  // namespace foundation
