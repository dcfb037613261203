/*
 * Turns airing records into time slots and answers which of them are current. The schedule's key
 * map passes the airing array to setTimeslotDictionaries, which appends a slot for each readable
 * record; the queries by show, by series and by day all go through one filter that drops old or
 * undated slots and sorts the rest by start. A slot parses its start text on demand and keeps the
 * result, and it finds its show and series through the catalogue lookup, where an ID of 0 means
 * there is none.
 */
#include "services/data/schedule_model.h"

#include <algorithm>
#include <map>
#include <memory>

#include "services/data/catalogue_lookup.h"
#include "services/data/data_integrity_reporter.h"
#include "services/data/feed_records.h"
#include "services/data/schedule_date_formatters.h"
#include "services/data/series_model.h"
#include "services/data/show_model.h"
#include "platform/foundation/number_format.h"
#include "platform/foundation/time_zone.h"

namespace ovl {

using foundation::Value;

const foundation::ClassInfo& OVLScheduleTimeSlotModel::staticClassInfo()
{
    using C = OVLScheduleTimeSlotModel;
    static const foundation::ClassInfo info = [] {
        foundation::ClassBuilder<C> b("OVLScheduleTimeSlotModel", OVLObjectModel::staticClassInfo());
        b.property("timeslotID", &C::timeslotID_)
            .property("showID", &C::showID_)
            .property("seriesID", &C::seriesID_)
            .property("minutes", &C::minutes_)
            .property("undeliminatedDateTime", &C::undeliminatedDateTime_)
            .readonly("duration", &C::duration)
            .affectedBy("duration", {"minutes"})
            .readonly("formattedDate", &C::formattedDate)
            .readonly("formattedTime", &C::formattedTime);
        return withAggregate(b, staticSuggestedKeys()).build();
    }();
    return info;
}

const KeyMap& OVLScheduleTimeSlotModel::dictionaryKeyMap() const
{
    static const KeyMap map{{"timeslotID", "id"},
                            {"showID", "show.id"},
                            {"seriesID", "show.series.id"},
                            {"minutes", "minutes"},
                            {"undeliminatedDateTime", "dateTime.date"}};
    return map;
}

const KeySet& OVLScheduleTimeSlotModel::requiredKeys() const
{
    // The show and series IDs are left out because either one alone is enough;
    // passesRequiredAttributeIntegrityCheck tests the pair.
    static const KeySet keys{"timeslotID", "minutes", "undeliminatedDateTime"};
    return keys;
}

const KeySet& OVLScheduleTimeSlotModel::staticSuggestedKeys()
{
    static const KeySet keys{"timeslotID", "showID", "seriesID", "minutes", "undeliminatedDateTime"};
    return keys;
}

const KeySet& OVLScheduleTimeSlotModel::suggestedObservationKeys() const { return staticSuggestedKeys(); }

std::optional<foundation::Date> OVLScheduleTimeSlotModel::date() const
{
    // Parsing happens on the first call that finds usable text, and the result is returned from
    // then on. Text that cannot be read leaves date_ empty, so the next call tries again.
    if (!date_ && undeliminatedDateTime_ && !undeliminatedDateTime_->empty())
        date_ = ovlAPIDateFormatter().dateFromString(*undeliminatedDateTime_);
    return date_;
}

std::string OVLScheduleTimeSlotModel::formattedDate() const
{
    auto start = date();
    return start ? ovlPresentationDateFormatter().stringFromDate(*start) : std::string();
}

std::string OVLScheduleTimeSlotModel::formattedTime() const
{
    auto start = date();
    return start ? ovlPresentationTimeFormatter().stringFromDate(*start) : std::string();
}

std::shared_ptr<OVLShowModel> OVLScheduleTimeSlotModel::showModel() const
{
    auto* lookup = catalogueLookup();
    return showID_ >= 1 && lookup ? lookup->showModelWithID(showID_) : nullptr;
}

std::shared_ptr<OVLSeriesModel> OVLScheduleTimeSlotModel::seriesModel() const
{
    auto* lookup = catalogueLookup();
    return seriesID_ >= 1 && lookup ? lookup->seriesModelWithID(seriesID_) : nullptr;
}

bool OVLScheduleTimeSlotModel::passesRequiredAttributeIntegrityCheck()
{
    // The base check runs first, so it is carried out even for a slot that then fails for having
    // neither ID. Its result decides the outcome only when at least one ID is set.
    bool passes = OVLObjectModel::passesRequiredAttributeIntegrityCheck();
    if (showID_ == 0 && seriesID_ == 0) {
        OVLDataIntegrityReporter::sharedReporter().reportIssue("Timeslot must have a showID, seriesID or both.",
                                                               OVLDataIntegrityIssueTypeAttribute, 3,
                                                               shared_from_this(), Value());
        return false;
    }
    return passes;
}

bool OVLScheduleTimeSlotModel::passesReferentialIntegrityCheck()
{
    auto* lookup = catalogueLookup();
    bool passes = true;
    // Both texts are empty for a slot without a readable start, which leaves just " at " between
    // the brackets of the message.
    const std::string when = formattedDate() + " at " + formattedTime();
    auto file = [&](const std::string& summary) {
        OVLDataIntegrityReporter::sharedReporter().reportIssue(summary, OVLDataIntegrityIssueTypeRelationship, 3,
                                                               shared_from_this(), Value());
        passes = false;
    };
    // With no catalogue lookup, an ID that is set counts as unresolved. Series and show are tested
    // separately, so one slot can file two issues.
    if (seriesID_ >= 1 && !(lookup && lookup->seriesModelWithID(seriesID_)))
        file("Relationship from schedule timeslot [" + when + "] to series with seriesID [" +
             std::to_string(seriesID_) + "] failed referential integrity check");
    if (showID_ > 0 && !(lookup && lookup->showModelWithID(showID_)))
        file("Relationship from schedule timeslot [" + when + "] to show with showID [" + std::to_string(showID_) +
             "] failed referential integrity check");
    return passes;
}

std::string OVLScheduleTimeSlotModel::description() const
{
    Value details = Value::dictionary({{"showID", showID_},
                                       {"seriesID", seriesID_},
                                       {"formattedDate", formattedDate()},
                                       {"formattedTime", formattedTime()}});
    return OVLObjectModel::description() + " - " + details.description();
}

const foundation::ClassInfo& OVLScheduleModel::staticClassInfo()
{
    using C = OVLScheduleModel;
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<C>("OVLScheduleModel", OVLObjectModel::staticClassInfo())
            .property(
                "timeslotDictionaries", [](const C&) { return Value(); },
                [](C& c, const Value& v) {
                    // Only an array is taken. The getter beside this setter returns an empty
                    // value, so the raw airings cannot be read back through the property.
                    if (auto* a = v.getArray()) c.setTimeslotDictionaries(*a);
                })
            .build();
    return info;
}

const KeyMap& OVLScheduleModel::dictionaryKeyMap() const
{
    static const KeyMap map{{"timeslotDictionaries", "airingList.airing"}};
    return map;
}

void OVLScheduleModel::setTimeslotDictionaries(const foundation::Array& airings)
{
    // The list is changed in place by push_back rather than through setProperty, so observers have
    // to be told by hand, once around the whole batch.
    willChangeValueForKey("timeslotModels");
    for (std::size_t index = 0; index < airings.size(); ++index)
        if (auto slot = readRecord<OVLScheduleTimeSlotModel>(airings[index], "airingList.airing", index))
            timeslotModels_.push_back(std::move(slot));
    didChangeValueForKey("timeslotModels");
}

bool OVLScheduleModel::beginingWithinThePastHour(const OVLScheduleTimeSlotModel& slot)
{
    auto start = slot.date();
    // Future starts pass too, since only the lower bound is tested. A slot that began 59 minutes
    // ago is current, one that began exactly 3600 seconds ago is not, and one without a readable
    // start never is.
    return start && *start > foundation::Date::now().addingTimeInterval(-3600);
}

TimeSlotList OVLScheduleModel::ascendingCurrentTimeSlotModelsFilteredByPredicate(const TimeSlotPredicate& predicate) const
{
    TimeSlotList current;
    for (const auto& slot : timeslotModels_)
        if (beginingWithinThePastHour(*slot) && (!predicate || predicate(*slot))) current.push_back(slot);
    // The comparison may dereference date() because the filter above let through only slots that
    // have one. The stable sort keeps slots with equal starts in the order they were added.
    std::stable_sort(current.begin(), current.end(), [](const auto& a, const auto& b) { return *a->date() < *b->date(); });
    return current;
}

TimeSlotList OVLScheduleModel::scheduleTimeSlotModelsForShowID(std::int64_t showID) const
{
    // The slot's unsigned 32-bit ID is widened for the comparison, so a negative or larger showID
    // matches nothing.
    return ascendingCurrentTimeSlotModelsFilteredByPredicate(
        [showID](const OVLScheduleTimeSlotModel& slot) { return slot.showID() == showID; });
}

TimeSlotList OVLScheduleModel::scheduleTimeSlotModelsForSeriesID(std::int64_t seriesID) const
{
    return ascendingCurrentTimeSlotModelsFilteredByPredicate(
        [seriesID](const OVLScheduleTimeSlotModel& slot) { return slot.seriesID() == seriesID; });
}

std::string OVLScheduleModel::scheduleKeyForDate(foundation::Date date)
{
    // The day in the device's zone as it is now (the viewer may travel while
    // the application runs); each thread keeps a formatter for the last zone.
    thread_local std::unique_ptr<foundation::DateFormatter> dayKey;
    const foundation::TimeZone zone = foundation::TimeZone::device();
    // The formatter is rebuilt only when the device's zone differs from the one it was made with;
    // being thread_local, it needs no lock.
    if (!dayKey || !(dayKey->timeZone() == zone))
        dayKey = std::make_unique<foundation::DateFormatter>("yyyy'_'MM'_'dd", zone);
    return dayKey->stringFromDate(date);
}

std::vector<TimeSlotList> OVLScheduleModel::scheduleTimeSlotModelsGroupedByDay() const
{
    // The map's string order is also day order because month and day are zero-padded: "2024_02_10"
    // sorts before "2024_10_01". Slots arrive sorted by start, so each day's list is ascending as
    // well, and a day without slots gets no list.
    std::map<std::string, TimeSlotList> byDay;
    // Days follow the device's zone while formattedDate uses the presentation zone, so slots in
    // one group can show different dates. The start is dereferenced without a test because
    // allTimeslotModels returns only slots that have one.
    for (const auto& slot : allTimeslotModels()) byDay[scheduleKeyForDate(*slot->date())].push_back(slot);
    std::vector<TimeSlotList> days;
    days.reserve(byDay.size());
    for (auto& [key, slots] : byDay) days.push_back(std::move(slots));
    return days;
}

}  // namespace ovl
