#pragma once

#include <optional>

#include "platform/foundation/date.h"
#include "platform/foundation/time_zone.h"

namespace foundation {

// A date's fields in the Gregorian calendar of a zone. The weekday counts
// from 1 for Sunday to 7 for Saturday, as the platform's calendar does.
struct DateComponents {
    int year = 0;
    int month = 0;   // 1 to 12
    int day = 0;     // 1 to 31
    int hour = 0;    // 0 to 23
    int minute = 0;
    int second = 0;
    int weekday = 0;
    bool operator==(const DateComponents&) const = default;
};

DateComponents componentsOfDate(Date date, const TimeZone& zone);

// The date of the given wall-clock time in the zone; nothing for fields out
// of range (month 13, day 32, hour 24, ...). A time that a daylight-saving
// change skips resolves to the later offset's reading.
std::optional<Date> dateFromComponents(int year, int month, int day, int hour, int minute, int second,
                                       const TimeZone& zone);

// The first moment of the date's day in the zone.
Date startOfDay(Date date, const TimeZone& zone);

// The same wall-clock time a number of days later (or earlier); across a
// daylight-saving change this is 23 or 25 hours per day, not 24.
Date addingDays(Date date, int days, const TimeZone& zone);

}  // namespace foundation
