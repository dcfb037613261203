/*
 * Turns airings into the rows, day sections and search results of a schedule list, and into
 * calendar requests. Rows come first, by looking up a slot's show and series in the data store;
 * partitioning then groups them by day, and a day's title and header are read from the first row
 * of its section. Filtering takes and returns a flat list in the same order, so its result can be
 * partitioned too. No state is held between calls.
 */
#include "phone/browse/scheduled_show_item.h"

#include <algorithm>
#include <map>

#include "services/app/analytics_utility.h"
#include "services/data/data_store.h"
#include "platform/foundation/string_compare.h"

namespace ovl {

namespace {

bool searchTextContains(const std::string& text, std::string_view term)
{
    return foundation::containsString(text, term, foundation::kCaseInsensitive | foundation::kDiacriticInsensitive);
}

// A missing slot or date counts as 0. Partitioning drops such rows before it sorts, so they never
// get mixed in among the earliest airings.
double startOf(const OVLScheduledShowItem& item)
{
    auto date = item.timeSlotModel ? item.timeSlotModel->date() : std::nullopt;
    return date ? date->timeIntervalSince1970() : 0;
}

}  // namespace

OVLScheduledShowItem OVLScheduledShowItem::scheduledShowItemWithTimeSlotModel(
    const std::shared_ptr<OVLScheduleTimeSlotModel>& slot, OVLDataStore& store)
{
    OVLScheduledShowItem item{slot, nullptr, nullptr};
    if (!slot) return item;
    // An ID of 0 stands for no show or no series: the store isn't asked and the pointer stays
    // null.
    if (slot->showID() != 0) item.showModel = store.showModelWithID(slot->showID());
    if (slot->seriesID() != 0) item.seriesModel = store.seriesModelWithID(slot->seriesID());
    return item;
}

std::shared_ptr<OVLContentItem> OVLScheduledShowItem::content() const
{
    if (showModel) return showModel;
    return seriesModel;
}

std::string OVLScheduledShowItem::title() const
{
    if (showModel) return showModel->seriesShowPresentationTitle();
    if (seriesModel) return seriesModel->presentationTitle();
    return {};
}

OVLScheduleSections ovlPartitionScheduleItems(const OVLScheduleItems& items)
{
    // Holds positions in days rather than references, which would break when days grows.
    std::map<std::string, std::size_t> dayIndex;
    OVLScheduleSections days;
    for (const auto& item : items) {
        if (!item.timeSlotModel || !item.timeSlotModel->date()) continue;
        const std::string day = item.timeSlotModel->formattedDate();
        if (day.empty()) continue;
        // emplace keeps an existing entry, so days.size() becomes the index only of a new day.
        // Airings on days A, B, A get the indices 0, 1, 0, and the third joins the first section.
        auto [found, added] = dayIndex.emplace(day, days.size());
        if (added) days.emplace_back();
        days[found->second].push_back(item);
    }
    for (auto& day : days)
        std::stable_sort(day.begin(), day.end(), [](const auto& a, const auto& b) { return startOf(a) < startOf(b); });
    // front() exists because a section is created only together with its first airing, and it is
    // the earliest one because each day has just been sorted. This sort must therefore come
    // second.
    std::stable_sort(days.begin(), days.end(),
                     [](const auto& a, const auto& b) { return startOf(a.front()) < startOf(b.front()); });
    return days;
}

OVLScheduleItems ovlFilterScheduleItems(const OVLScheduleItems& items, std::string_view term)
{
    OVLScheduleItems kept;
    for (const auto& item : items)
        if ((item.showModel && searchTextContains(item.showModel->searchString(), term)) ||
            (item.seriesModel && searchTextContains(item.seriesModel->searchString(), term)))
            kept.push_back(item);
    return kept;
}

std::string ovlScheduleDayTitle(const OVLScheduleItems& day)
{
    if (day.empty() || !day.front().timeSlotModel) return {};
    return foundation::uppercased(day.front().timeSlotModel->formattedDate());
}

std::string ovlScheduleDayHeader(const OVLScheduleItems& day)
{
    const std::string title = ovlScheduleDayTitle(day);
    // An empty title stays empty, so a day without a slot doesn't get a header of the suffix
    // alone.
    return title.empty() ? title : title + " (ET/PT)";
}

OVLCalendarRequest ovlCalendarRequestForItem(const OVLScheduledShowItem& item, const std::string& pageName)
{
    OVLCalendarRequest request;
    request.title = item.title();
    if (item.timeSlotModel) {
        request.startDate = item.timeSlotModel->date();
        // A duration of 1800 becomes 1800000. The cast drops any fraction, and the 32-bit field
        // has room for durations up to about 2147483.
        request.runtimeMillis = static_cast<std::int32_t>(item.timeSlotModel->duration() * 1000);
    }
    if (auto content = item.content()) request.url = content->sharingURL();
    request.trackingPageName = pageName;
    request.trackingShowName =
        OVLAnalyticsUtility::determineTrackingShowNameWithSeriesModel(item.seriesModel, item.showModel).value_or("");
    request.trackingEpisodeName =
        OVLAnalyticsUtility::determineTrackingEpisodeNameWithSeriesModel(item.seriesModel, item.showModel);
    return request;
}

}  // namespace ovl
