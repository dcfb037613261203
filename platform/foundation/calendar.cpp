/*
 * Does calendar arithmetic in a given time zone with ICU's Gregorian calendar. Each function
 * builds a fresh calendar through calendarAt(), reads or changes its fields and converts back, so
 * no state is shared between calls. ICU counts in milliseconds and the Date values here in
 * seconds, hence the factor of 1000 at each crossing. ICU failures become empty components, no
 * date or the unchanged input, depending on the function.
 */
#include "platform/foundation/calendar.h"

#include <memory>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace foundation {

namespace {

std::unique_ptr<icu::Calendar> calendarAt(Date date, const TimeZone& zone)
{
    UErrorCode status = U_ZERO_ERROR;
    auto* icuZone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone.identifier()));
    // The calendar takes ownership of the zone object, so it must not be deleted here.
    auto calendar = std::make_unique<icu::GregorianCalendar>(icuZone, status);
    if (U_FAILURE(status)) return nullptr;
    calendar->setTime(date.timeIntervalSince1970() * 1000.0, status);
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

Date timeOf(icu::Calendar& calendar, Date fallback)
{
    UErrorCode status = U_ZERO_ERROR;
    UDate millis = calendar.getTime(status);
    return U_FAILURE(status) ? fallback : Date(millis / 1000.0);
}

}  // namespace

DateComponents componentsOfDate(Date date, const TimeZone& zone)
{
    auto calendar = calendarAt(date, zone);
    if (!calendar) return {};
    UErrorCode status = U_ZERO_ERROR;
    DateComponents c;
    int era = calendar->get(UCAL_ERA, status);
    int year = calendar->get(UCAL_YEAR, status);
    // ICU counts years within an era. This makes them continuous: 1 BC becomes 0 and 2 BC becomes
    // -1.
    c.year = era == icu::GregorianCalendar::BC ? 1 - year : year;
    // ICU months start at 0 for January.
    c.month = calendar->get(UCAL_MONTH, status) + 1;
    c.day = calendar->get(UCAL_DATE, status);
    c.hour = calendar->get(UCAL_HOUR_OF_DAY, status);
    c.minute = calendar->get(UCAL_MINUTE, status);
    c.second = calendar->get(UCAL_SECOND, status);
    c.weekday = calendar->get(UCAL_DAY_OF_WEEK, status);
    // ICU calls do nothing once the status holds a failure, so one check covers all the reads
    // above.
    return U_FAILURE(status) ? DateComponents{} : c;
}

std::optional<Date> dateFromComponents(int year, int month, int day, int hour, int minute, int second,
                                       const TimeZone& zone)
{
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        return std::nullopt;
    }
    auto calendar = calendarAt(Date(), zone);
    if (!calendar) return std::nullopt;
    // Drops the fields of the starting date, including the milliseconds, which set() below does
    // not touch.
    calendar->clear();
    // A lenient calendar would roll 30 February over into March. Strict mode makes getTime() fail
    // instead, which catches the days that the range check up to 31 lets through.
    calendar->setLenient(false);
    calendar->set(year, month - 1, day, hour, minute, second);
    UErrorCode status = U_ZERO_ERROR;
    UDate millis = calendar->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;  // a day the month does not have
    return Date(millis / 1000.0);
}

Date startOfDay(Date date, const TimeZone& zone)
{
    auto calendar = calendarAt(date, zone);
    if (!calendar) return date;
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    return timeOf(*calendar, date);
}

Date addingDays(Date date, int days, const TimeZone& zone)
{
    auto calendar = calendarAt(date, zone);
    if (!calendar) return date;
    UErrorCode status = U_ZERO_ERROR;
    // Adds to the day field rather than adding 86400 seconds per day, so the local hour is kept
    // when the zone's offset changes; a negative count goes back.
    calendar->add(UCAL_DATE, days, status);
    return U_FAILURE(status) ? date : timeOf(*calendar, date);
}

}  // namespace foundation
