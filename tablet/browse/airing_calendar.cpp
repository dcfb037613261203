/*
 * Turns an airing into a calendar event: the title and address come from its show or series, the
 * date text and run time from the airing itself.
 */
#include "tablet/browse/airing_calendar.h"

#include "services/app/add_to_calendar.h"
#include "tablet/data/records.h"

namespace OVL::Browse {

std::pair<std::string, std::string> calendarTitleAndAddress(const Data::Airing& airing)
{
    if (airing.show != nullptr) return {airing.show->fullPresentationTitle, airing.show->shareURL()};
    if (airing.series != nullptr) return {airing.series->presentationTitle, airing.series->shareURL()};
    return {"", ""};
}

void addAiringToCalendar(const Data::Airing& airing)
{
    // An airing with neither record still reaches the calendar, with both texts empty.
    const auto [title, address] = calendarTitleAndAddress(airing);
    ovl::OVLAddToCalendar::addToCalendarWithTitle(title, airing.dateText, airing.runtimeMillis, address);
}

}  // namespace OVL::Browse
