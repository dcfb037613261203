/*
 * Turns airing JSON, from the schedule file or the airings endpoint, into Airing values linked to
 * shows and series. Both paths read elements into plain fields with readElement, then makeAiring
 * parses the start and looks up the records; an airing with neither record is logged and dropped.
 * loadFile groups its airings into days_, and the queries for today return pointers into that
 * vector, so a further load can invalidate them. Fetching uses no member state and can run on a
 * worker, while the request forms leave the record lookup to the main queue.
 */
#include "tablet/data/schedule.h"

#include <algorithm>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>

#include "lmcode/source/file_path.h"
#include "platform/foundation/calendar.h"
#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/time_zone.h"
#include "tablet/data/globals.h"
#include "tablet/data/json_text.h"
#include "tablet/data/service_request.h"

namespace OVL::Data {

namespace {

// dateKey packs a date into one comparable number: 25 March 2015 gives 2015 * 10000 + 3 * 100 + 25
// = 20150325.
struct StartTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    int dateKey() const { return year * 10000 + month * 100 + day; }
};

// Empty text passes too, so parseStart also tests the length.
bool digitsOnly(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "yyyymmddHHMM" with optional seconds.
bool parseStart(const std::string& text, StartTime& start)
{
    // This test has to come first: it keeps the substr calls in range and std::stoi from throwing.
    // Seconds are accepted but not read.
    if ((text.size() != 12 && text.size() != 14) || !digitsOnly(text)) return false;
    start.year = std::stoi(text.substr(0, 4));
    start.month = std::stoi(text.substr(4, 2));
    start.day = std::stoi(text.substr(6, 2));
    start.hour = std::stoi(text.substr(8, 2));
    start.minute = std::stoi(text.substr(10, 2));
    if (start.hour > 23 || start.minute > 59) return false;
    try {
        // The Boost constructor throws for a day that does not exist, such as 31 April, which the
        // digit test lets through.
        boost::gregorian::date check(start.year, start.month, start.day);
        (void)check;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

const foundation::TimeZone& easternTime()
{
    // Looked up on the first call and then kept. A named zone follows daylight saving time, which
    // a fixed offset would not.
    static const foundation::TimeZone zone = *foundation::TimeZone::named("America/New_York");
    return zone;
}

const Json::Value& airingArray(const Json::Value& root)
{
    // The result is a reference, either into root, which must outlive it, or to this static null
    // value, over which a loop runs zero times.
    static const Json::Value none;
    if (!root.isObject() || !root["airingList"].isObject()) return none;
    const Json::Value& list = root["airingList"]["airing"];
    return list.isArray() ? list : none;
}

using ElementFields = Schedule::AiringFields;

ElementFields readElement(const Json::Value& element)
{
    ElementFields fields;
    // The empty start left here is later refused by parseStart, so a malformed element drops out
    // without a check of its own.
    if (!element.isObject()) return fields;
    fields.start = jsonString(element["dateTime"], "date");
    fields.minutes = jsonInt(element, "minutes", 0);
    const Json::Value& show = element["show"];
    fields.showId = jsonInt(show, "id", 0);
    // JsonCpp allows a lookup by key only on an object or null, hence the test. The id otherwise
    // stays 0, which makeAiring treats as no series.
    if (show.isObject()) fields.seriesId = jsonInt(show["series"], "id", 0);
    return fields;
}

void reportMissingRecords(const ElementFields& fields)
{
    std::cout << "No data for show [" << fields.showId << "], or series [" << fields.seriesId
              << "] but it is in the schedule." << std::endl;
}

}  // namespace

std::string scheduleDayText(int year, int month, int day)
{
    // The constructor throws for an impossible date, so the date must be checked before the call,
    // as makeAiring does through parseStart.
    boost::gregorian::date date(year, month, day);
    return std::string(date.day_of_week().as_short_string()) + ". " + date.month().as_short_string() + " " +
           std::to_string(day);
}

std::string scheduleTimeText(int hour, int minute)
{
    // Hours 0 and 12 both read as 12: 0:05 gives "12:05am", 12:30 gives "12:30pm" and 20:30 gives
    // "8:30pm".
    int twelve = hour % 12 == 0 ? 12 : hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d%s", twelve, minute, hour < 12 ? "am" : "pm");
    return text;
}

int scheduleRuntimeMillis(int minutes)
{
    constexpr int halfHourMillis = 30 * 60 * 1000;
    constexpr int mostHalfHours = std::numeric_limits<int>::max() / halfHourMillis;
    // Rounding up by the remainder avoids the overflow that adding 29 could cause near the int
    // limit. 45 minutes give 1 + 1 = 2 half hours, or 3600000 ms; zero and negative minutes give
    // 0. The cap applies before the multiplication, so the product fits an int.
    const int halfHours = minutes <= 0 ? 0 : std::min(minutes / 30 + (minutes % 30 != 0 ? 1 : 0), mostHalfHours);
    return halfHours * halfHourMillis;
}

// The address already carries its "?" here, so later parameters are joined with "&". The records
// are held by reference and must outlive the schedule.
Schedule::Schedule(const std::string& url, AiringRecords& records)
    : airingsURL(url + "?isEnabled=true"), records_(records)
{
}

bool Schedule::makeAiring(const std::string& start, int minutes, int showId, int seriesId, Airing& airing) const
{
    StartTime time;
    // Nothing has been written to airing when this fails. A true result promises only a readable
    // start: both record pointers may still be null, and the callers check for that.
    if (!parseStart(start, time)) return false;
    airing.dateText = start;
    airing.hour = time.hour;
    airing.minute = time.minute;
    airing.dayLabel = scheduleDayText(time.year, time.month, time.day);
    airing.timeText = scheduleTimeText(time.hour, time.minute);
    airing.runtimeMillis = scheduleRuntimeMillis(minutes);
    airing.show = showId >= 1 ? records_.showForId(showId) : nullptr;
    airing.series = seriesId >= 1 ? records_.seriesForId(seriesId) : nullptr;
    return true;
}

void Schedule::load()
{
    loadFile(lm::getDocumentsDirectory() + OVL::dataFolderName + OVL::scheduleFeed + ".json");
}

void Schedule::loadFile(const std::string& path)
{
    Json::Value root;
    if (!readJsonFile(path, root)) {
        std::cout << "Could not load Schedule" << std::endl;
        return;
    }
    root_ = root;
    struct Entry {
        StartTime time;
        ElementFields fields;
    };
    std::vector<Entry> entries;
    for (const Json::Value& element : airingArray(root_)) {
        Entry entry{{}, readElement(element)};
        // Unreadable starts are dropped here, so the result of makeAiring below needs no check.
        if (parseStart(entry.fields.start, entry.time)) entries.push_back(entry);
    }
    // Broadcast order, whatever order the service lists them in.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.fields.start.substr(0, 12) < b.fields.start.substr(0, 12); });
    // The sort compares digits down to the minute, so airings of the same minute keep the feed's
    // order. Entries of one date are now neighbours, and comparing with the last day alone is
    // enough to group them.
    for (const Entry& entry : entries) {
        // The day is added before its airings are resolved, so a day whose airings all lack
        // records remains, with an empty list.
        if (days_.empty() || days_.back().date != entry.time.dateKey()) {
            days_.push_back({scheduleDayText(entry.time.year, entry.time.month, entry.time.day), entry.time.dateKey(), {}});
        }
        Airing airing;
        makeAiring(entry.fields.start, entry.fields.minutes, entry.fields.showId, entry.fields.seriesId, airing);
        if (!airing.show && !airing.series) {
            reportMissingRecords(entry.fields);
            continue;
        }
        days_.back().airings.push_back(airing);
    }
}

const ScheduleDay* Schedule::today(foundation::Date now) const
{
    // The moment is converted to Eastern time first, so the day changes at midnight there and not
    // at the device's midnight.
    foundation::DateComponents parts = foundation::componentsOfDate(now, easternTime());
    int key = parts.year * 10000 + parts.month * 100 + parts.day;
    for (const ScheduleDay& day : days_)
        if (day.date == key) return &day;
    return nullptr;
}

const Airing* Schedule::currentAiring(foundation::Date now) const
{
    const ScheduleDay* day = today(now);
    const Airing* current = nullptr;
    if (day) {
        foundation::DateComponents parts = foundation::componentsOfDate(now, easternTime());
        int minuteOfDay = parts.hour * 60 + parts.minute;
        // Starts ascend, so the last match is the latest: at 20:45 (1245), starts of 1200, 1230
        // and 1260 select 1230. Runtime plays no part, so an airing stays current until the next
        // one starts.
        for (const Airing& airing : day->airings)
            if (airing.hour * 60 + airing.minute <= minuteOfDay) current = &airing;
    }
    if (!current) std::cout << "Currently airing show not found" << std::endl;
    return current;
}

std::vector<const Airing*> Schedule::airingsFrom(int startHour, int, int maximum, foundation::Date now) const
{
    std::vector<const Airing*> result;
    const ScheduleDay* day = today(now);
    if (!day) return result;
    for (const Airing& airing : day->airings) {
        if (int(result.size()) >= maximum) break;
        // The hour is tested only until the first airing is taken; the ones after it start no
        // earlier.
        if (result.empty() && airing.hour < startHour) continue;
        result.push_back(&airing);
    }
    return result;
}

std::string Schedule::nextAiringsAddress(const std::string& query) const
{
    // The query must begin with "&": show 7 yields "?isEnabled=true&numOfAirings=3&showId=7" after
    // the base address.
    return airingsURL + "&numOfAirings=" + std::to_string(airingCount) + query;
}

std::vector<Schedule::AiringFields> Schedule::fetchAiringFields(const std::string& address, const std::string& failure)
{
    Json::Value root;
    // The download blocks the calling thread. An answer that cannot be parsed is logged and gives
    // an empty list, just like one without airings.
    if (!parseJson(serviceRequest(address).getFileAsString(), root)) {
        std::cout << failure << std::endl;
        return {};
    }
    std::vector<AiringFields> result;
    for (const Json::Value& element : airingArray(root)) {
        result.push_back(readElement(element));
    }
    return result;
}

// Keeps the order of the fields as given, without the sorting that loadFile does.
std::vector<Airing> Schedule::resolveAirings(const std::vector<AiringFields>& fields) const
{
    std::vector<Airing> result;
    for (const AiringFields& element : fields) {
        Airing airing;
        if (!makeAiring(element.start, element.minutes, element.showId, element.seriesId, airing)) continue;
        if (!airing.show && !airing.series) {
            reportMissingRecords(element);
            continue;
        }
        result.push_back(airing);
    }
    return result;
}

std::vector<Airing> Schedule::nextAiringsForShow(const Show& show) const
{
    return resolveAirings(fetchAiringFields(nextAiringsAddress("&showId=" + std::to_string(show.id)),
                                            "Could not get airings for Show " + show.title));
}

std::vector<Airing> Schedule::nextAiringsForSeries(const Series& series) const
{
    return resolveAirings(fetchAiringFields(nextAiringsAddress("&seriesId=" + std::to_string(series.id)),
                                            "Could not get airings for Series " + series.title));
}

void Schedule::requestNextAirings(const std::string& query, const std::string& failure,
                                  AiringsCompletion completion) const
{
    // The weak token is taken before anything is queued, while the schedule is certain to exist.
    // The address is also built now and captured by value, so the worker never reads a member
    // through this.
    std::weak_ptr<const void> alive = lifetime_.weak();
    foundation::DispatchQueue::global().async(
        [this, alive, address = nextAiringsAddress(query), failure, completion = std::move(completion)] {
            // Shared ownership lets copies of the inner closure refer to one list instead of
            // duplicating it.
            auto fields = std::make_shared<std::vector<AiringFields>>(fetchAiringFields(address, failure));
            // The schedule lives and dies on the main thread, so it is only
            // touched there, after the token says it is still there.
            foundation::MainQueue::async([this, alive, fields, completion] {
                if (alive.expired()) return;
                completion(resolveAirings(*fields));
            });
        });
}

void Schedule::requestNextAiringsForShow(const Show& show, AiringsCompletion completion) const
{
    // The id and title are copied into strings here, so the show need not outlive the call.
    requestNextAirings("&showId=" + std::to_string(show.id), "Could not get airings for Show " + show.title,
                       std::move(completion));
}

void Schedule::requestNextAiringsForSeries(const Series& series, AiringsCompletion completion) const
{
    requestNextAirings("&seriesId=" + std::to_string(series.id), "Could not get airings for Series " + series.title,
                       std::move(completion));
}

}  // namespace OVL::Data
