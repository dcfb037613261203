#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"

namespace calendar {

// A reminder relative to the event's start (seconds; negative is before it).
struct Alarm {
    double relativeOffset = 0;
};

// One calendar event as the application fills it before saving. The
// identifier is given by the store when it saves the event.
struct Event {
    std::string eventIdentifier;
    std::string calendarIdentifier;
    std::string title;
    std::string location;
    std::string notes;
    std::optional<std::string> url;
    std::optional<foundation::Date> startDate;
    std::optional<foundation::Date> endDate;
    std::vector<Alarm> alarms;
};

}  // namespace calendar
