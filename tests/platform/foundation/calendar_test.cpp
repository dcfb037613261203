/*
 * Checks the conversion between instants and calendar fields, and day arithmetic in a given zone.
 * A Date is built from seconds since 1970, so the same instant has different fields in different
 * zones. The daylight saving test feeds the result of one function into the next, and measures
 * real elapsed seconds to show that a day need not last 24 hours.
 */
#include "platform/foundation/calendar.h"

#include <gtest/gtest.h>

#include "platform/foundation/date_formatter.h"

namespace {

using namespace foundation;

TimeZone eastern() { return *TimeZone::named("EST"); }

TEST(Calendar, ComponentsDependOnTheZone)
{
    // 2016-03-06T02:30:00Z: Saturday evening in New York, Sunday in Berlin.
    Date date(1457231400);
    // The last field is the weekday, counted from Sunday as 1, so Saturday is 7.
    EXPECT_EQ(componentsOfDate(date, eastern()), (DateComponents{2016, 3, 5, 21, 30, 0, 7}));
    EXPECT_EQ(componentsOfDate(date, *TimeZone::named("Europe/Berlin")), (DateComponents{2016, 3, 6, 3, 30, 0, 1}));
    EXPECT_EQ(componentsOfDate(date, TimeZone::utc()), (DateComponents{2016, 3, 6, 2, 30, 0, 1}));
}

TEST(Calendar, DateFromComponentsRoundTripsAndRefusesImpossibleDays)
{
    // 20:00 is midnight UTC in July, at four hours behind, but 01:00 UTC in January, at five.
    EXPECT_EQ(dateFromComponents(2016, 7, 15, 20, 0, 0, eastern()), Date(1468627200));
    EXPECT_EQ(dateFromComponents(2016, 1, 15, 20, 0, 0, eastern()), Date(1452906000));
    EXPECT_EQ(dateFromComponents(2016, 2, 29, 0, 0, 0, TimeZone::utc()), Date(1456704000));
    EXPECT_FALSE(dateFromComponents(2015, 2, 29, 0, 0, 0, TimeZone::utc()));
    EXPECT_FALSE(dateFromComponents(2016, 13, 1, 0, 0, 0, TimeZone::utc()));
    EXPECT_FALSE(dateFromComponents(2016, 4, 31, 0, 0, 0, TimeZone::utc()));
    EXPECT_FALSE(dateFromComponents(2016, 4, 1, 24, 0, 0, TimeZone::utc()));
}

TEST(Calendar, DaysFollowDaylightSavingChanges)
{
    // New York moved its clocks forward on 2016-03-13 and back on 2016-11-06.
    Date saturdayNoon = *dateFromComponents(2016, 3, 12, 12, 0, 0, eastern());
    Date sundayNoon = addingDays(saturdayNoon, 1, eastern());
    // The clock skips an hour that night, so noon to noon is 23 hours; adding 24 would give 13:00.
    EXPECT_EQ(sundayNoon.timeIntervalSince(saturdayNoon), 23 * 3600);
    EXPECT_EQ(componentsOfDate(sundayNoon, eastern()).hour, 12);

    Date autumn = *dateFromComponents(2016, 11, 6, 18, 0, 0, eastern());
    // Here an hour is repeated, so the same wall time is 25 hours apart.
    EXPECT_EQ(autumn.timeIntervalSince(addingDays(autumn, -1, eastern())), 25 * 3600);

    EXPECT_EQ(startOfDay(sundayNoon, eastern()), *dateFromComponents(2016, 3, 13, 0, 0, 0, eastern()));
    EXPECT_EQ(sundayNoon.timeIntervalSince(startOfDay(sundayNoon, eastern())), 11 * 3600);
    EXPECT_EQ(componentsOfDate(addingDays(Date(1456704000), 1, TimeZone::utc()), TimeZone::utc()).month, 3);
}

}  // namespace
