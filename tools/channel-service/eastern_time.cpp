/*
 * Converts moments to US Eastern wall time through Boost's time zone support. Both public
 * functions turn the moment into a UTC time of whole seconds, then let the one shared zone object
 * decide whether daylight saving applies. Midnight is converted back to a moment; the schedule
 * text is written out with its offset.
 */
#include "tools/channel-service/eastern_time.h"

#include <cmath>
#include <cstdio>

#include <boost/date_time/local_time/local_time.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

namespace channel_service {

namespace {

namespace lt = boost::local_time;
namespace pt = boost::posix_time;

const lt::time_zone_ptr& easternZone()
{
    // US rules since 2007: second Sunday of March to first Sunday of November, at 2:00.
    static const lt::time_zone_ptr zone(new lt::posix_time_zone("EST-05EDT,M3.2.0/2,M11.1.0/2"));
    return zone;
}

pt::ptime utcTime(foundation::Date moment)
{
    // Rounds down rather than towards zero, so a moment before 1970 also falls in the second that
    // holds it: -0.5 gives -1.
    const auto seconds = static_cast<long long>(std::floor(moment.timeIntervalSince1970()));
    return pt::from_time_t(0) + pt::seconds(static_cast<long>(seconds));
}

foundation::Date dateOf(const pt::ptime& utc)
{
    return foundation::Date(static_cast<double>((utc - pt::from_time_t(0)).total_seconds()));
}

}  // namespace

foundation::Date easternMidnightOf(foundation::Date moment)
{
    const lt::local_date_time local(utcTime(moment), easternZone());
    // Midnight is built from the local date, not by subtracting hours, because days on which the
    // clock changes last 23 or 25 hours. For 02:00 UTC on 2 July the local date is 1 July, and the
    // result is 04:00 UTC on 1 July.
    const lt::local_date_time midnight(local.local_time().date(), pt::time_duration(0, 0, 0), easternZone(),
                                       lt::local_date_time::NOT_DATE_TIME_ON_ERROR);
    return dateOf(midnight.utc_time());
}

std::string easternScheduleText(foundation::Date moment)
{
    const lt::local_date_time local(utcTime(moment), easternZone());
    const pt::ptime wall = local.local_time();
    const auto date = wall.date();
    const auto time = wall.time_of_day();
    // The offset is wall time minus UTC: 20:00 against 01:00 of the next day gives -300 minutes,
    // written as -0500.
    const long offsetMinutes = (wall - local.utc_time()).total_seconds() / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%c%02ld%02ld", static_cast<int>(date.year()),
                  static_cast<int>(date.month()), static_cast<int>(date.day()), static_cast<int>(time.hours()),
                  static_cast<int>(time.minutes()), static_cast<int>(time.seconds()), offsetMinutes < 0 ? '-' : '+',
                  std::labs(offsetMinutes) / 60, std::labs(offsetMinutes) % 60);
    return text;
}

}  // namespace channel_service
