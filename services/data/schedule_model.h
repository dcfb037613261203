#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/data/object_model.h"
#include "platform/foundation/date.h"

namespace ovl {

class OVLShowModel;
class OVLSeriesModel;

// One airing: start, length, show and series, and its display texts in US
// Eastern time.
class OVLScheduleTimeSlotModel : public OVLObjectModel, public OVLReferentialIntegrityProtocol {
    FOUNDATION_OBJECT(OVLScheduleTimeSlotModel)
public:
    const KeyMap& dictionaryKeyMap() const override;
    const KeySet& requiredKeys() const override;
    const KeySet& suggestedObservationKeys() const override;

    std::uint32_t timeslotID() const { return timeslotID_; }
    std::uint32_t showID() const { return showID_; }
    std::uint32_t seriesID() const { return seriesID_; }
    std::int32_t minutes() const { return minutes_; }
    void setMinutes(std::int32_t minutes) { setProperty("minutes", minutes_, minutes); }
    std::string undeliminatedDateTime() const { return undeliminatedDateTime_.value_or(""); }

    // The start, read once it can be; nothing while the text is missing or
    // unreadable.
    std::optional<foundation::Date> date() const;
    std::string formattedDate() const;
    std::string formattedTime() const;
    double duration() const { return minutes_ * 60.0; }
    std::shared_ptr<OVLShowModel> showModel() const;
    std::shared_ptr<OVLSeriesModel> seriesModel() const;

    bool passesRequiredAttributeIntegrityCheck() override;
    bool passesReferentialIntegrityCheck() override;
    std::string description() const override;

private:
    static const KeySet& staticSuggestedKeys();

    std::uint32_t timeslotID_ = 0;
    std::uint32_t showID_ = 0;
    std::uint32_t seriesID_ = 0;
    std::int32_t minutes_ = 0;
    std::optional<std::string> undeliminatedDateTime_;
    mutable std::optional<foundation::Date> date_;
};

using TimeSlotList = std::vector<std::shared_ptr<OVLScheduleTimeSlotModel>>;
using TimeSlotPredicate = std::function<bool(const OVLScheduleTimeSlotModel&)>;

// A schedule feed or an airings answer turned into time slots. A slot is
// current until one hour after its start.
class OVLScheduleModel : public OVLObjectModel {
    FOUNDATION_OBJECT(OVLScheduleModel)
public:
    const KeyMap& dictionaryKeyMap() const override;

    // Adds one slot per airing object to those already made.
    void setTimeslotDictionaries(const foundation::Array& airings);
    const TimeSlotList& timeslotModels() const { return timeslotModels_; }

    TimeSlotList allTimeslotModels() const { return ascendingCurrentTimeSlotModelsFilteredByPredicate({}); }
    // Slots that began within the past hour (or later) and pass the predicate,
    // by start ascending.
    TimeSlotList ascendingCurrentTimeSlotModelsFilteredByPredicate(const TimeSlotPredicate& predicate) const;
    TimeSlotList scheduleTimeSlotModelsForShowID(std::int64_t showID) const;
    TimeSlotList scheduleTimeSlotModelsForSeriesID(std::int64_t seriesID) const;
    // The current slots grouped by day of the device's zone, days ascending.
    std::vector<TimeSlotList> scheduleTimeSlotModelsGroupedByDay() const;

    // "%04d_%02d_%02d" of the date's day in the device's time zone.
    static std::string scheduleKeyForDate(foundation::Date date);
    // True for a slot that started less than an hour before now.
    static bool beginingWithinThePastHour(const OVLScheduleTimeSlotModel& slot);

private:
    TimeSlotList timeslotModels_;
};

}  // namespace ovl
