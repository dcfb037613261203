#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// A time zone by identifier ("America/New_York", "UTC", "GMT+01:00").
// The abbreviation "EST" names US Eastern time with daylight saving time,
// as the platform resolves it, not a fixed UTC−5 zone.
class TimeZone {
public:
    static std::optional<TimeZone> named(std::string_view nameOrAbbreviation);
    // The device's zone: TZ when set and known, else the system's, else UTC.
    static TimeZone device();
    static TimeZone utc();

    const std::string& identifier() const { return identifier_; }
    // Seconds east of UTC at the moment (daylight saving included).
    int secondsFromGMT(double secondsSince1970) const;

    bool operator==(const TimeZone&) const = default;

private:
    explicit TimeZone(std::string identifier) : identifier_(std::move(identifier)) {}
    std::string identifier_;
};

}  // namespace foundation
