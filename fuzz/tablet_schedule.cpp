// The tablet's schedule feed file: whatever the file holds, the schedule has
// days in ascending date order, each of airings of that day in ascending
// start, each naming a known show or series, with a run time of whole half
// hours; today's current airing has started, and the airings from an hour
// begin at or after it and are at most as many as asked.
#include <fstream>

#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_directory.h"
#include "platform/foundation/calendar.h"
#include "platform/foundation/time_zone.h"
#include "tablet/data/schedule.h"
#include "tests/tablet/data/fake_records.h"

using ovl_fuzz::require;

namespace {

FakeRecords& records()
{
    static FakeRecords known = [] {
        FakeRecords made;
        for (int id = 1; id <= 3; ++id) {
            made.addShow(id, "Reef Nights " + std::to_string(id));
            made.addSeries(id, "Harbour Lights " + std::to_string(id));
        }
        return made;
    }();
    return known;
}

int minuteOfDay(const OVL::Data::Airing& airing) { return airing.hour * 60 + airing.minute; }

void checkToday(const OVL::Data::Schedule& schedule, const OVL::Data::ScheduleDay& day)
{
    static const foundation::TimeZone eastern = *foundation::TimeZone::named("America/New_York");
    const auto noon = foundation::dateFromComponents(day.date / 10000, day.date / 100 % 100, day.date % 100, 12, 0, 0, eastern);
    require(noon.has_value());
    if (const OVL::Data::Airing* current = schedule.currentAiring(*noon)) {
        require(current->dateText.substr(0, 8) == std::to_string(day.date));
        require(minuteOfDay(*current) <= 12 * 60);
    }
    const auto evening = schedule.airingsFrom(18, 0, 3, *noon);
    require(evening.size() <= 3);
    if (!evening.empty()) require(evening.front()->hour >= 18);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string file = (ovl_fuzz::scratchDirectory("tablet_schedule") / "schedule.json").string();
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    OVL::Data::Schedule schedule("http://127.0.0.1:9/airings", records());
    schedule.loadFile(file);
    const std::vector<OVL::Data::ScheduleDay> days = schedule.airings();
    for (std::size_t d = 0; d < days.size(); ++d) {
        const OVL::Data::ScheduleDay& day = days[d];
        if (d > 0) require(days[d - 1].date < day.date);
        for (std::size_t a = 0; a < day.airings.size(); ++a) {
            const OVL::Data::Airing& airing = day.airings[a];
            require(airing.dateText.substr(0, 8) == std::to_string(day.date));
            require(airing.dayLabel == day.label);
            require(airing.show != nullptr || airing.series != nullptr);
            require(airing.runtimeMillis >= 0 && airing.runtimeMillis % (30 * 60 * 1000) == 0);
            if (a > 0) require(minuteOfDay(day.airings[a - 1]) <= minuteOfDay(airing));
        }
        checkToday(schedule, day);
    }
    return 0;
}
