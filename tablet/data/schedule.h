#pragma once

#include <functional>
#include <json/value.h>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/foundation/lifetime_token.h"
#include "tablet/data/records.h"

namespace OVL::Data {

// How the schedule finds the records an airing names.
class AiringRecords {
public:
    virtual ~AiringRecords() = default;
    virtual Show* showForId(int id) = 0;
    virtual Series* seriesForId(int id) = 0;
};

struct Airing {
    int hour = 0;
    int minute = 0;
    int runtimeMillis = 0;  // whole half hours, rounded up (scheduleRuntimeMillis)
    std::string dateText;   // the feed's start text, unchanged
    std::string dayLabel;   // "Wed. Mar 25"
    std::string timeText;   // "8:30pm"
    Show* show = nullptr;
    Series* series = nullptr;
};

struct ScheduleDay {
    std::string label;
    int date = 0;  // yyyymmdd of the broadcast day
    std::vector<Airing> airings;
};

// The broadcast schedule of the schedule feed file, grouped by day. The
// feed's times are the channel's broadcast times, US Eastern time.
class Schedule {
public:
    Schedule(const std::string& airingsURL, AiringRecords& records);

    // Reads the schedule file of the data folder (under the documents
    // directory) and appends its days, oldest first, each in ascending start.
    void load();
    // The same from a file path.
    void loadFile(const std::string& path);

    std::vector<ScheduleDay> airings() const { return days_; }
    // The latest airing of today (US Eastern) that has started; null before
    // the day's first airing or when the schedule has no day for today.
    const Airing* currentAiring() const { return currentAiring(foundation::Date::now()); }
    const Airing* currentAiring(foundation::Date now) const;
    // Today's airings from the first one starting at or after the hour, at
    // most maximum of them.
    std::vector<const Airing*> airingsFrom(int startHour, int unused, int maximum) const
    {
        return airingsFrom(startHour, unused, maximum, foundation::Date::now());
    }
    std::vector<const Airing*> airingsFrom(int startHour, int unused, int maximum, foundation::Date now) const;

    // The next airings from the airings endpoint. The blocking forms are for
    // worker threads. The request forms download on a background queue with
    // copies of what they need and resolve the records on the main queue; a
    // schedule destroyed meanwhile never hears back, nor does its completion.
    std::vector<Airing> nextAiringsForShow(const Show& show) const;
    std::vector<Airing> nextAiringsForSeries(const Series& series) const;
    using AiringsCompletion = std::function<void(std::vector<Airing>)>;
    void requestNextAiringsForShow(const Show& show, AiringsCompletion completion) const;
    void requestNextAiringsForSeries(const Series& series, AiringsCompletion completion) const;

    // Builds one airing; false when the start text cannot be read.
    bool makeAiring(const std::string& start, int minutes, int showId, int seriesId, Airing& airing) const;

    const int airingCount = 3;
    const std::string airingsURL;

    // One airing as the feed gives it, before its records are looked up.
    struct AiringFields {
        std::string start;
        int minutes = 0, showId = 0, seriesId = 0;
    };

private:
    static std::vector<AiringFields> fetchAiringFields(const std::string& address, const std::string& failure);
    std::vector<Airing> resolveAirings(const std::vector<AiringFields>& fields) const;
    std::string nextAiringsAddress(const std::string& query) const;
    void requestNextAirings(const std::string& query, const std::string& failure, AiringsCompletion completion) const;
    const ScheduleDay* today(foundation::Date now) const;

    AiringRecords& records_;
    Json::Value root_;
    std::vector<ScheduleDay> days_;
    foundation::LifetimeToken lifetime_;
};

// Display texts of a broadcast time.
std::string scheduleDayText(int year, int month, int day);
std::string scheduleTimeText(int hour, int minute);
// ⌈minutes / 30⌉ half hours, in milliseconds; at most the whole half hours
// an int holds (1193, about 25 days), however long the feed says.
int scheduleRuntimeMillis(int minutes);

}  // namespace OVL::Data
