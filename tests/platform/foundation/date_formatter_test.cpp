/*
 * Checks date text in both directions: ISO 8601 parsing and writing, and formatters built from a
 * pattern and a zone. Expected instants are seconds since 1970, and many cases spell the same
 * instant, 1456862400, in different ways. Parsers return an empty optional for text they refuse.
 * The zone tests cover names, the TZ variable and the change of offset between winter and summer,
 * on which the formatter tests rely.
 */
#include <gtest/gtest.h>

#include "platform/foundation/date_formatter.h"
#include "tests/platform/foundation/scoped_environment.h"

using foundation::Date;
using foundation::DateFormatter;
using foundation::TimeZone;

TEST(ISO8601, Backward)
{
    // The offset is subtracted to reach UTC: 19:59 on 2 March at +23:59 is 20:00 on 1 March. An
    // offset hour of 24 or an offset minute of 60 is refused, as are a missing zone and a fraction
    // that has two digits instead of three.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"2016-03-01T20:00:00Z", 1456862400},
        {"2016-03-01T21:00:00+0100", 1456862400},
        {"2016-03-01T21:00:00+01:00", 1456862400},
        {"2016-03-01T15:00:00-05:00", 1456862400},
        {"2016-03-01T20:00:00.123Z", 1456862400.123},
        {"2016-03-01T20:00:00.123+00:00", 1456862400.123},
        {"", std::nullopt},
        {"2016-03-01", std::nullopt},
        {"2016-03-01T20:00:00", std::nullopt},
        {"2016-03-01T20:00:00+1", std::nullopt},
        {"2016-13-01T20:00:00Z", std::nullopt},
        {"2016-02-29T20:00:00Z", 1456776000},
        {"2015-02-29T20:00:00Z", std::nullopt},
        {"2016-04-31T20:00:00Z", std::nullopt},
        {"2016-03-01T20:00:00.12Z", std::nullopt},
        {"2016-03-01 20:00:00Z", std::nullopt},
        {"2016-03-01T20:00:00+99:99", std::nullopt},
        {"2016-03-01T20:00:00+24:00", std::nullopt},
        {"2016-03-01T20:00:00-0160", std::nullopt},
        {"2016-03-02T19:59:00+23:59", 1456862400},
    };
    for (auto [text, seconds] : cases) {
        auto date = foundation::dateFromISO8601(text);
        // Comparing presence first, and stopping on a mismatch, keeps the dereference below from
        // touching an empty optional.
        ASSERT_EQ(date.has_value(), seconds.has_value()) << text;
        if (seconds) {
            EXPECT_NEAR(date->timeIntervalSince1970(), *seconds, 1e-6) << text;
        }
    }
}

TEST(ISO8601, ForwardWritesTheZoneOffsetAsFourDigits)
{
    EXPECT_EQ(foundation::iso8601StringFromDate(Date(1456862400), TimeZone::utc()), "2016-03-01T20:00:00+0000");
    EXPECT_EQ(foundation::iso8601StringFromDate(Date(1456862400), *TimeZone::named("America/New_York")),
              "2016-03-01T15:00:00-0500");
    EXPECT_EQ(foundation::iso8601StringFromDate(Date(1467403200), *TimeZone::named("Europe/Berlin")),
              "2016-07-01T22:00:00+0200");
}

TEST(ISO8601, ForwardThenBackwardGivesTheSameSecond)
{
    for (const char* zone : {"UTC", "EST", "Asia/Kolkata"}) {
        Date date(1468627200);
        auto text = foundation::iso8601StringFromDate(date, *TimeZone::named(zone));
        // Exact equality holds because the instant is a whole second and the written form carries
        // no fraction.
        EXPECT_EQ(foundation::dateFromISO8601(text), date) << zone << " " << text;
    }
}

TEST(TimeZones, DeviceZoneComesFromTZ)
{
    ScopedEnvironment env;
    env.set("TZ", "Europe/Berlin");
    EXPECT_EQ(TimeZone::device().identifier(), "Europe/Berlin");
    // A leading colon, which POSIX allows in TZ, is not part of the identifier.
    env.set("TZ", ":America/Chicago");
    EXPECT_EQ(TimeZone::device().identifier(), "America/Chicago");
    env.set("TZ", "EST");
    // The abbreviation resolves to the city's zone, so it gets summer time instead of a fixed
    // offset.
    EXPECT_EQ(TimeZone::device().identifier(), "America/New_York");
}

TEST(TimeZones, EstFollowsDaylightSavingTime)
{
    auto est = TimeZone::named("EST");
    ASSERT_TRUE(est);
    EXPECT_EQ(est->secondsFromGMT(1452902400), -5 * 3600);  // January
    EXPECT_EQ(est->secondsFromGMT(1468540800), -4 * 3600);  // July
    EXPECT_FALSE(TimeZone::named("Not/AZone"));
}

TEST(DateFormatters, EasternEveningInWinterAndSummer)
{
    DateFormatter time("h:mma", *TimeZone::named("EST"));
    DateFormatter day("EEE. MMM d", *TimeZone::named("EST"));
    // 20:00 Eastern on 15 January 2016 (UTC−5) and on 15 July 2016 (UTC−4).
    EXPECT_EQ(time.stringFromDate(Date(1452906000)), "8:00PM");
    EXPECT_EQ(time.stringFromDate(Date(1468627200)), "8:00PM");
    EXPECT_EQ(day.stringFromDate(Date(1452906000)), "Fri. Jan 15");
    EXPECT_EQ(day.stringFromDate(Date(1468627200)), "Fri. Jul 15");
}

TEST(DateFormatters, FeedStartsReadStrictly)
{
    DateFormatter api("yyyyMMddHHmmssZZZ", TimeZone::utc());
    // Both texts give one instant, since 15:00 at five hours behind UTC is 20:00 UTC. The whole
    // text must match the pattern, so short input and trailing characters are refused.
    EXPECT_EQ(api.dateFromString("20160301200000+0000"), Date(1456862400));
    EXPECT_EQ(api.dateFromString("20160301150000-0500"), Date(1456862400));
    EXPECT_FALSE(api.dateFromString("2016030120"));
    EXPECT_FALSE(api.dateFromString("20160301200000+0000 trailing"));
    EXPECT_FALSE(api.dateFromString(""));
    DateFormatter fixed("yyyy-MM-dd HH:mm:ss +0000", TimeZone::utc());
    // The +0000 in this pattern is copied as literal text, and the fraction .75 is dropped, not
    // rounded up to the next second.
    EXPECT_EQ(fixed.stringFromDate(Date(1456862400.75)), "2016-03-01 20:00:00 +0000");
}
