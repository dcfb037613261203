#pragma once

#include <string>

#include "platform/foundation/date.h"

namespace channel_service {

// The channel's schedule is published in US Eastern time ("EST" to the
// application), which follows daylight saving time.

// Midnight Eastern time of the day that holds the given moment.
foundation::Date easternMidnightOf(foundation::Date moment);

// The moment as the schedule feed writes it: "yyyyMMddHHmmss" in Eastern time
// followed by the zone offset, as in 20261221200000-0500.
std::string easternScheduleText(foundation::Date moment);

}  // namespace channel_service
