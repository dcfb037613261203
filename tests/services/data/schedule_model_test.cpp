/*
 * Checks which airings a schedule treats as current, how it orders and groups them, and how a
 * single time slot shows its start and reports bad data. The schedule tests build dictionaries in
 * the feed's nested shape with starts counted from the present moment, so they hold whenever they
 * run. The day key and display tests use fixed instants instead, because there the time zone
 * decides the result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/services/data/fake_catalogue.h"
#include "services/data/schedule_date_formatters.h"
#include "services/data/schedule_model.h"
#include "platform/foundation/key_value_observing.h"

using foundation::Date;
using foundation::Value;
using namespace ovl;

namespace {

// An airing object starting `offset` seconds from now.
Value airing(int id, double offset, int showID = 1, int seriesID = 0)
{
    // The start travels as text, written by the same formatter that the API dates use, so the
    // model has to parse it as it would a real feed. Offsets near a limit leave a minute or so to
    // spare for the time the test takes.
    std::string start = ovlAPIDateFormatter().stringFromDate(Date::now().addingTimeInterval(offset));
    return Value::dictionary({{"id", id},
                              {"minutes", 30},
                              {"show", Value::dictionary({{"id", showID}, {"series", Value::dictionary({{"id", seriesID}})}})},
                              {"dateTime", Value::dictionary({{"date", start}})}});
}

std::shared_ptr<OVLScheduleModel> schedule(foundation::Array airings)
{
    // The list sits two levels down, under airingList and then airing, and the model finds its
    // slots only at that path.
    return OVLObjectModel::initWithDictionary<OVLScheduleModel>(
        Value::dictionary({{"airingList", Value::dictionary({{"airing", Value(std::move(airings))}})}}));
}

}  // namespace

TEST(ScheduleModel, CurrentSlotsAreThoseWithinThePastHour)
{
    // A slot stays current for an hour after its start: the one 59 minutes old is kept and the one
    // 61 minutes old is dropped. The rest come back by start time, so the input order 1, 3, 4
    // becomes 1, 4, 3.
    auto model = schedule({airing(1, -59 * 60), airing(2, -61 * 60), airing(3, 3600), airing(4, 120)});
    auto current = model->allTimeslotModels();
    ASSERT_EQ(current.size(), 3u);
    EXPECT_EQ(current[0]->timeslotID(), 1u);
    EXPECT_EQ(current[1]->timeslotID(), 4u);
    EXPECT_EQ(current[2]->timeslotID(), 3u);
}

TEST(ScheduleModel, ForShowGivesCurrentAiringsEarliestFirst)
{
    // Of show 5's four airings, the one two hours past is left out and the others sort to 3, 4, 1.
    // All five carry series 0, which is matched like any other number, so the series lookup gives
    // the four current ones.
    auto model = schedule({airing(1, 7200, 5), airing(2, -7200, 5), airing(3, 60, 5), airing(4, 600, 5), airing(5, 60, 6)});
    auto slots = model->scheduleTimeSlotModelsForShowID(5);
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0]->timeslotID(), 3u);
    EXPECT_EQ(slots[2]->timeslotID(), 1u);
    EXPECT_EQ(model->scheduleTimeSlotModelsForSeriesID(0).size(), 4u);
}

TEST(ScheduleModel, GroupsByDayEarlierDayFirst)
{
    // The first two starts are 30 seconds apart and can fall on either side of midnight, giving
    // three days instead of two; hence the lower bound on the count. Slot 2 is the earliest either
    // way.
    auto model = schedule({airing(1, 2 * 86400 + 60), airing(2, 2 * 86400 + 30), airing(3, 86400 * 4)});
    auto days = model->scheduleTimeSlotModelsGroupedByDay();
    ASSERT_GE(days.size(), 2u);
    EXPECT_EQ(days.front().front()->timeslotID(), 2u);
    EXPECT_EQ(days.back().back()->timeslotID(), 3u);
    EXPECT_EQ(OVLScheduleModel::scheduleKeyForDate(*ovlAPIDateFormatter().dateFromString("20160301120000+0000")).size(),
              10u);
}

// Sets TZ for the scope and puts back what was there.
class ScopedDeviceZone {
public:
    explicit ScopedDeviceZone(const char* zone)
    {
        // The text is copied at once, because a later setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", zone, 1);
    }
    ~ScopedDeviceZone()
    {
        // An empty previous_ means TZ was not set at all, so it is removed again instead of being
        // given a value.
        if (previous_) ::setenv("TZ", previous_->c_str(), 1);
        else ::unsetenv("TZ");
    }
    // A copy would restore the variable a second time, possibly after another scope had changed
    // it.
    ScopedDeviceZone(const ScopedDeviceZone&) = delete;
    ScopedDeviceZone& operator=(const ScopedDeviceZone&) = delete;

private:
    std::optional<std::string> previous_;
};

TEST(ScheduleModel, DayKeyIsTheDayInTheDeviceZone)
{
    // Several pairs sit on the two sides of local midnight. In New York, five hours behind UTC,
    // 04:59 is still 23:59 on 29 February, and 05:00 is the first minute of 1 March.
    const struct {
        const char* zone;
        const char* instant;
        const char* key;
    } cases[] = {
        {"UTC", "2016-03-01T23:30:00Z", "2016_03_01"},
        {"Pacific/Kiritimati", "2016-03-01T11:30:00Z", "2016_03_02"},  // UTC+14
        {"Pacific/Kiritimati", "2016-03-01T09:30:00Z", "2016_03_01"},
        {"Pacific/Pago_Pago", "2016-03-01T10:30:00Z", "2016_02_29"},   // UTC-11
        {"America/New_York", "2016-03-01T04:59:00Z", "2016_02_29"},
        {"America/New_York", "2016-03-01T05:00:00Z", "2016_03_01"},
        {"Asia/Kolkata", "2016-03-01T18:30:00Z", "2016_03_02"},       // UTC+05:30
        {"Asia/Kolkata", "2016-03-01T18:29:00Z", "2016_03_01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.instant);
        // Lives for one pass of the loop, so each case starts from the original zone.
        ScopedDeviceZone zone(c.zone);
        EXPECT_EQ(OVLScheduleModel::scheduleKeyForDate(*foundation::dateFromISO8601(c.instant)), c.key);
    }
}

TEST(TimeSlot, DisplayTextsInEasternTime)
{
    auto slot = OVLObjectModel::initWithDictionary<OVLScheduleTimeSlotModel>(
        json(R"({"id": 1, "minutes": 30, "show": {"id": 2}, "dateTime": {"date": "20160115200000-0500"}})"));
    EXPECT_EQ(slot->formattedTime(), "8:00PM");
    EXPECT_EQ(slot->formattedDate(), "Fri. Jan 15");
    EXPECT_DOUBLE_EQ(slot->duration(), 1800);
    // The same wall time in July has an offset of four hours. A formatter fixed at five hours
    // behind UTC would show 7:00PM here.
    auto summer = OVLObjectModel::initWithDictionary<OVLScheduleTimeSlotModel>(
        json(R"({"id": 1, "dateTime": {"date": "20160715200000-0400"}})"));
    EXPECT_EQ(summer->formattedTime(), "8:00PM");

    int durationChanges = 0;
    foundation::KeyValueObserver observer;
    observer.observe(slot, "duration", foundation::ObservingOptions::New,
                     [&](const foundation::Change& c) {
                         ++durationChanges;
                         EXPECT_EQ(c.newValue, Value(2700.0));
                     });
    // Duration is worked out from the minutes, so setting 45 must also notify those who observe
    // duration, with 45 times 60, or 2700 seconds. The count of 1 shows that starting to observe
    // makes no call by itself.
    slot->setMinutes(45);
    EXPECT_EQ(durationChanges, 1);
}

TEST(TimeSlot, UnreadableStartAndIntegrity)
{
    FakeCatalogue catalogue;
    auto slot = OVLObjectModel::initWithDictionary<OVLScheduleTimeSlotModel>(
        json(R"({"id": 3, "minutes": 30, "dateTime": {"date": "not a date"}})"));
    EXPECT_FALSE(slot->date());
    EXPECT_EQ(slot->formattedDate(), "");
    EXPECT_FALSE(slot->passesRequiredAttributeIntegrityCheck());
    auto issues = OVLDataIntegrityReporter::sharedReporter().dataModelAttributeIssuesByPriority();
    // The unreadable start adds no issue of its own; the single one comes from the slot having
    // neither a show nor a series.
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0]->summary(), "Timeslot must have a showID, seriesID or both.");

    auto orphan = OVLObjectModel::initWithDictionary<OVLScheduleTimeSlotModel>(json(
        R"({"id": 4, "minutes": 30, "show": {"id": 8, "series": {"id": 9}}, "dateTime": {"date": "20160115200000-0500"}})"));
    EXPECT_FALSE(orphan->passesReferentialIntegrityCheck());
    auto relations = OVLDataIntegrityReporter::sharedReporter().dataModelRelationshipIssuesByPriority();
    // One slot files an issue for each relationship that fails, here its show and its series, and
    // the series comes first. The summary names the slot by its displayed date and time.
    ASSERT_EQ(relations.size(), 2u);
    EXPECT_EQ(relations[0]->summary(), "Relationship from schedule timeslot [Fri. Jan 15 at 8:00PM] to series with "
                                       "seriesID [9] failed referential integrity check");
}
