/*
 * Writes small schedule feeds to a temporary folder, loads them into a Schedule and checks how
 * airings are grouped into days, ordered, tied to records and looked up by time. Starts in the
 * feed are Eastern local times, while the tests pass the current time as a UTC date, so the
 * lookups also exercise the conversion. The fake records know show 1 and series 2, and an airing
 * that refers to neither is dropped.
 */
#include <gtest/gtest.h>

#include "tests/tablet/data/fake_records.h"
#include "platform/foundation/calendar.h"
#include "tests/tablet/data/temp_folder.h"
#include "tablet/data/schedule.h"

namespace {

using OVL::Data::Airing;
using OVL::Data::Schedule;

// The optional result is dereferenced unchecked, so callers must pass a date that exists.
foundation::Date utc(int year, int month, int day, int hour, int minute)
{
    return *foundation::dateFromComponents(year, month, day, hour, minute, 0, foundation::TimeZone::utc());
}

// The start is written as year, month, day, hour and minute without separators, optionally
// followed by seconds. An id of 0 has no record and serves as "none".
std::string airingJson(const std::string& start, int showId, int seriesId, int minutes)
{
    return R"({"dateTime":{"date":")" + start + R"("},"minutes":)" + std::to_string(minutes) +
           R"(,"show":{"id":)" + std::to_string(showId) + R"(,"series":{"id":)" + std::to_string(seriesId) + "}}}";
}

std::string scheduleJson(const std::vector<std::string>& airings)
{
    std::string list;
    for (const std::string& a : airings) list += (list.empty() ? "" : ",") + a;
    return R"({"airingList":{"airing":[)" + list + "]}}";
}

class ScheduleTest : public ::testing::Test {
protected:
    ScheduleTest()
    {
        records.addShow(1, "Reef Nights");
        records.addSeries(2, "Harbour Lights");
    }
    Schedule& load(const std::vector<std::string>& airings)
    {
        schedule.loadFile(folder.write("schedule.json", scheduleJson(airings)));
        return schedule;
    }
    std::vector<std::string> startsOf(const std::vector<const Airing*>& list)
    {
        std::vector<std::string> out;
        for (const Airing* a : list) out.push_back(a->dateText);
        return out;
    }

    TempFolder folder;
    FakeRecords records;
    // Is given the records on construction, so it has to be declared after them.
    Schedule schedule{"http://127.0.0.1:9/airings", records};
};

TEST(ScheduleTexts, RuntimeTimeAndDayTexts)
{
    // Minutes are rounded up to whole half hours of 1800000 ms: 31 minutes take two, 3600000. At
    // 35791 minutes rounding up would give 1194 half hours, or 2149200000 ms, which is more than
    // an int holds, so the result stays at 1193. Negative minutes give 0.
    struct Runtime {
        int minutes, millis;
    } runtimes[] = {{0, 0}, {1, 1800000}, {29, 1800000}, {30, 1800000}, {31, 3600000}, {60, 3600000}, {61, 5400000},
                    // Beyond the largest whole number of half hours an int holds (1193): that many.
                    {35790, 2147400000}, {35791, 2147400000}, {2147483647, 2147400000}, {-2147483647 - 1, 0}};
    for (const Runtime& r : runtimes) EXPECT_EQ(OVL::Data::scheduleRuntimeMillis(r.minutes), r.millis) << r.minutes;

    // Hours 0 and 12 are both written as 12 and differ in am and pm; the hour has no leading zero,
    // the minute does.
    struct Time {
        int hour, minute;
        const char* text;
    } times[] = {{0, 0, "12:00am"}, {12, 0, "12:00pm"}, {13, 0, "1:00pm"}, {9, 5, "9:05am"}, {20, 30, "8:30pm"}, {23, 59, "11:59pm"}};
    for (const Time& t : times) EXPECT_EQ(OVL::Data::scheduleTimeText(t.hour, t.minute), t.text);

    EXPECT_EQ(OVL::Data::scheduleDayText(2026, 3, 25), "Wed. Mar 25");
    EXPECT_EQ(OVL::Data::scheduleDayText(2026, 11, 1), "Sun. Nov 1");
}

TEST_F(ScheduleTest, DaysInBroadcastOrderWhateverTheFeedOrder)
{
    load({airingJson("202607160900", 1, 0, 30), airingJson("202607151000", 1, 0, 30), airingJson("20260715083000", 0, 2, 60),
          airingJson("202607160700", 0, 2, 30), airingJson("202607151200", 1, 0, 30)});
    // The feed mixes two days. The 15th must come out as 8:30, 10:00, 12:00 and the 16th as 7:00,
    // 9:00, even though the 8:30 start has 14 digits and the others 12.
    auto days = schedule.airings();
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].label, "Wed. Jul 15");
    EXPECT_EQ(days[1].label, "Thu. Jul 16");
    ASSERT_EQ(days[0].airings.size(), 3u);
    EXPECT_EQ(days[0].airings[0].dateText, "20260715083000");
    EXPECT_EQ(days[0].airings[0].timeText, "8:30am");
    EXPECT_EQ(days[0].airings[0].series, records.seriesForId(2));
    EXPECT_EQ(days[0].airings[0].runtimeMillis, 3600000);
    EXPECT_EQ(days[0].airings[2].hour, 12);
    EXPECT_EQ(days[1].airings[0].hour, 7);
}

TEST_F(ScheduleTest, AiringsWithoutRecordsOrReadableStartAreLeftOut)
{
    load({airingJson("202607151000", 55, 66, 30), airingJson("2026071", 1, 0, 30), airingJson("202607161000", 1, 0, 30)});
    auto days = schedule.airings();
    // The first airing has no known show or series, but its day is still listed with no airings,
    // so callers must cope with an empty day. The start with seven digits names no full day and
    // adds none.
    ASSERT_EQ(days.size(), 2u);
    EXPECT_TRUE(days[0].airings.empty());
    EXPECT_EQ(days[1].airings.size(), 1u);
}

TEST_F(ScheduleTest, MissingFileKeepsWhatWasLoaded)
{
    load({airingJson("202607151000", 1, 0, 30)});
    // Neither a missing file nor one that is not JSON may clear the day loaded before.
    schedule.loadFile(folder.path() + "missing.json");
    schedule.loadFile(folder.write("bad.json", "<html>502</html>"));
    EXPECT_EQ(schedule.airings().size(), 1u);
}

TEST_F(ScheduleTest, CurrentAiringIsTheLatestStartedOneOfTodayInEasternTime)
{
    // The first day is yesterday: today is found by its date. July is on
    // daylight-saving time (UTC-4), January on standard time (UTC-5).
    load({airingJson("202607140900", 1, 0, 30), airingJson("202607151000", 1, 0, 30), airingJson("202607151030", 0, 2, 30),
          airingJson("202607152300", 1, 0, 30), airingJson("202601100600", 1, 0, 60), airingJson("202601100700", 0, 2, 60)});
    struct Case {
        foundation::Date now;
        const char* start;  // nullptr: none
    } cases[] = {
        {utc(2026, 7, 15, 14, 45), "202607151030"},  // 10:45 EDT
        {utc(2026, 7, 15, 14, 30), "202607151030"},  // 10:30 exactly has started
        {utc(2026, 7, 15, 14, 29), "202607151000"},
        {utc(2026, 7, 15, 13, 59), nullptr},         // 9:59, before the day's first airing
        {utc(2026, 7, 16, 3, 30), "202607152300"},   // 23:30 EDT on the 15th
        {utc(2026, 7, 16, 4, 30), nullptr},          // the 16th has no day
        {utc(2026, 1, 10, 11, 59), "202601100600"},  // 6:59 EST
        {utc(2026, 1, 10, 12, 0), "202601100700"},
        {utc(2026, 1, 10, 10, 0), nullptr},          // 5:00 EST
    };
    for (const Case& c : cases) {
        // The end of an airing plays no part: at 23:30 the 30-minute airing from 23:00 is over,
        // yet it is still the answer until a later one starts or the day changes.
        const Airing* airing = schedule.currentAiring(c.now);
        if (!c.start) {
            EXPECT_EQ(airing, nullptr) << c.now.timeIntervalSince1970();
        } else {
            // Fatal, because the next line dereferences the pointer.
            ASSERT_NE(airing, nullptr) << c.start;
            EXPECT_EQ(airing->dateText, c.start);
        }
    }
}

TEST_F(ScheduleTest, AiringsFromAnHourOfToday)
{
    load({airingJson("202607141900", 1, 0, 30), airingJson("202607141800", 1, 0, 30), airingJson("202607151800", 1, 0, 30),
          airingJson("202607151900", 1, 0, 30), airingJson("202607152000", 1, 0, 30), airingJson("202607152100", 1, 0, 30),
          airingJson("202607152300", 1, 0, 30), airingJson("202607152330", 1, 0, 30)});
    // This is noon in Eastern time on the 15th. From 20:00, that hour included, four airings
    // remain; a limit of 3 cuts off the one at 23:30, and a limit of 5 returns the four there are.
    foundation::Date today = utc(2026, 7, 15, 16, 0);
    EXPECT_EQ(startsOf(schedule.airingsFrom(20, 0, 3, today)),
              (std::vector<std::string>{"202607152000", "202607152100", "202607152300"}));
    EXPECT_EQ(startsOf(schedule.airingsFrom(20, 0, 5, today)).size(), 4u);
    // The 20th has no day in the feed, so nothing is returned, not even from the nearest day.
    EXPECT_TRUE(schedule.airingsFrom(20, 0, 3, utc(2026, 7, 20, 16, 0)).empty());
    // From midnight the first airing is the one at 18:00 on the 15th; those of the 14th are passed
    // over.
    EXPECT_EQ(startsOf(schedule.airingsFrom(0, 0, 1, today)), (std::vector<std::string>{"202607151800"}));
}

}  // namespace
