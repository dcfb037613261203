#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace media {

// A media time: value / timescale seconds. A timescale of 0 is the invalid
// time; `indefinite` stands for the unknown duration of a live stream.
struct MediaTime {
    std::int64_t value = 0;
    std::int32_t timescale = 0;
    bool indefinite = false;

    static MediaTime make(std::int64_t value, std::int32_t timescale) { return {value, timescale, false}; }
    static MediaTime fromSeconds(double seconds, std::int32_t timescale = 600)
    {
        return {static_cast<std::int64_t>(std::llround(seconds * timescale)), timescale, false};
    }
    static MediaTime invalid() { return {}; }
    static MediaTime indefiniteTime() { return {0, 1, true}; }
    static MediaTime zero() { return {0, 1, false}; }

    bool isValid() const { return timescale > 0; }
    // Valid and finite: a time one can seek to or show.
    bool isNumeric() const { return isValid() && !indefinite; }
    double seconds() const
    {
        if (!isValid()) return std::numeric_limits<double>::quiet_NaN();
        if (indefinite) return std::numeric_limits<double>::infinity();
        return static_cast<double>(value) / timescale;
    }
};

// A span of media time in seconds.
struct TimeRange {
    double start = 0;
    double duration = 0;
    double end() const { return start + duration; }
    bool operator==(const TimeRange&) const = default;
};

}  // namespace media
