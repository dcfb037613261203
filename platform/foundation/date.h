#pragma once

#include <compare>

namespace foundation {

// A point in time: seconds since 1970-01-01 00:00:00 UTC, with sub-second
// precision. Formatting and parsing live in date_format.h.
class Date {
public:
    constexpr Date() = default;
    constexpr explicit Date(double secondsSince1970) : seconds_(secondsSince1970) {}

    static Date now();  // wall-clock time of the system
    static constexpr Date fromTimeIntervalSince1970(double s) { return Date(s); }
    static constexpr Date distantPast() { return Date(-62135769600.0); }
    static constexpr Date distantFuture() { return Date(64092211200.0); }

    constexpr double timeIntervalSince1970() const { return seconds_; }
    constexpr double timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }
    constexpr Date addingTimeInterval(double s) const { return Date(seconds_ + s); }

    constexpr auto operator<=>(const Date&) const = default;

private:
    double seconds_ = 0;
};

}  // namespace foundation
