#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/data/schedule_model.h"
#include "services/data/series_model.h"
#include "services/data/show_model.h"
#include "platform/foundation/date.h"
#include "platform/foundation/url.h"

namespace ovl {

class OVLDataStore;

// One row of the schedule list: an airing with the show and the series it
// names (either may be missing).
struct OVLScheduledShowItem {
    std::shared_ptr<OVLScheduleTimeSlotModel> timeSlotModel;
    std::shared_ptr<OVLShowModel> showModel;
    std::shared_ptr<OVLSeriesModel> seriesModel;

    static OVLScheduledShowItem scheduledShowItemWithTimeSlotModel(const std::shared_ptr<OVLScheduleTimeSlotModel>& slot,
                                                                   OVLDataStore& store);
    // The show when there is one, else the series, else none.
    std::shared_ptr<OVLContentItem> content() const;
    // The series title, ": " and the show's title for a show; the series'
    // title; empty without either.
    std::string title() const;
};

using OVLScheduleItems = std::vector<OVLScheduledShowItem>;
using OVLScheduleSections = std::vector<OVLScheduleItems>;

// One section per broadcast day (the airing's Eastern date), days in time
// order, airings by start; airings without a readable date are left out.
OVLScheduleSections ovlPartitionScheduleItems(const OVLScheduleItems& items);
// The airings whose show's or series' search text contains the term,
// ignoring case and accents.
OVLScheduleItems ovlFilterScheduleItems(const OVLScheduleItems& items, std::string_view term);
// "MON. JAN 5" of a day; the header adds " (ET/PT)".
std::string ovlScheduleDayTitle(const OVLScheduleItems& day);
std::string ovlScheduleDayHeader(const OVLScheduleItems& day);

// What the calendar button asks the calendar for: the phone entry of the
// add-to-calendar service takes exactly these.
struct OVLCalendarRequest {
    std::string title;
    std::optional<foundation::Date> startDate;
    std::int32_t runtimeMillis = 0;
    std::optional<foundation::Url> url;
    std::string trackingPageName;
    std::string trackingShowName;
    std::string trackingEpisodeName;
};
using OVLAddToCalendarHandler = std::function<void(const OVLCalendarRequest&)>;

// The request of an airing's calendar button on a page.
OVLCalendarRequest ovlCalendarRequestForItem(const OVLScheduledShowItem& item, const std::string& pageName);

}  // namespace ovl
