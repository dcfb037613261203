#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/calendar/calendar_event.h"
#include "platform/foundation/date.h"

namespace calendar {

// The iCalendar text of a calendar's events (RFC 5545 through libical):
// one VEVENT per event with UID, DTSTAMP, SUMMARY, LOCATION, DESCRIPTION,
// URL, DTSTART and DTEND in UTC, and one display VALARM per alarm with its
// relative TRIGGER.
std::string icalendarText(const std::vector<Event>& events, foundation::Date stamp);

// The events of an iCalendar text; nothing when the text is not a calendar.
std::optional<std::vector<Event>> eventsFromICalendarText(const std::string& text);

}  // namespace calendar
