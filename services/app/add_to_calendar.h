#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/calendar/calendar_event.h"
#include "platform/foundation/date.h"

namespace ovl {

// Puts one television airing into the device calendar as an event with a
// reminder 15 minutes before it, after the viewer allowed calendar access
// and confirmed. Class operations only; each request has a calendar store
// of its own. Called on the main thread; the alerts show there.
class OVLAddToCalendar {
public:
    static constexpr const char* kLocation = "Orvandelyte Channel";
    static constexpr const char* kNotes = "Reminder selected from Orvandelyte Channel App";
    static constexpr double kAlarmOffset = -900;

    // The phone's entry: the start as a date (none when it could not be
    // read), the page, show and episode names for analytics. With a page
    // name the "Calendar" action is sent at once.
    static void addToCalendarWithTitle(const std::string& title, const std::optional<foundation::Date>& startDate,
                                       std::int32_t runtimeMillis, const std::optional<std::string>& url,
                                       const std::optional<std::string>& trackingPageName,
                                       const std::optional<std::string>& trackingShowName,
                                       const std::optional<std::string>& trackingEpisodeName);
    // The tablet's entry: the start as the schedule feed writes it, the URL
    // as text (empty: none); sends no analytics.
    static void addToCalendarWithTitle(const std::string& title, const std::string& startDateString,
                                       std::int32_t runtimeMillis, const std::string& urlString);

    // The event of an airing: the end is the start plus the running time
    // in whole seconds (milliseconds / 1000, truncated).
    static calendar::Event eventForAiring(const std::string& title, foundation::Date startDate,
                                          std::int32_t runtimeMillis, const std::optional<std::string>& url);
    // A start text with a zone offset ("yyyyMMddHHmmssZ") is read with it;
    // one without ("yyyyMMddHHmmss" or "yyyyMMddHHmm") is US Eastern time.
    static std::optional<foundation::Date> startDateFromScheduleText(const std::string& text);
};

}  // namespace ovl
