#pragma once

#include <string>
#include <utility>

#include "tablet/data/schedule.h"

namespace OVL::Browse {

// The calendar entry's title and page address of an airing: its show's
// full presentation title and share address, else its series', else empty.
std::pair<std::string, std::string> calendarTitleAndAddress(const Data::Airing& airing);
// Asks the calendar for an event of the airing (the calendar asks for
// access and confirmation itself).
void addAiringToCalendar(const Data::Airing& airing);

}  // namespace OVL::Browse
