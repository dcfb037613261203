/*
 * Works out, without holding state, what a page about one show or series displays. The series and
 * its episodes become one sorted list, that list becomes menu items that remember their position
 * in it, and the shown item is found among them by an identifier string. Dynamic casts tell shows
 * from series, so a null item matches neither.
 */
#include "phone/browse/show_page_content.h"

#include <algorithm>
#include <tuple>

#include "services/data/data_store.h"

namespace ovl {

bool ovlIsSameContentItem(const std::shared_ptr<OVLContentItem>& a, const std::shared_ptr<OVLContentItem>& b)
{
    // Null equals only null. Past this point two separate objects of one kind and identifier count
    // as the same item.
    if (!a || !b) return a == b;
    const bool aIsShow = std::dynamic_pointer_cast<OVLShowModel>(a) != nullptr;
    const bool bIsShow = std::dynamic_pointer_cast<OVLShowModel>(b) != nullptr;
    return aIsShow == bIsShow && a->identifier() == b->identifier();
}

std::shared_ptr<OVLSeriesModel> ovlShowPageCurrentSeries(const std::shared_ptr<OVLContentItem>& item, OVLDataStore& store)
{
    if (auto series = std::dynamic_pointer_cast<OVLSeriesModel>(item)) return series;
    // The store is asked only for a show that says it has a series.
    if (auto show = std::dynamic_pointer_cast<OVLShowModel>(item); show && show->hasSeries())
        return store.seriesModelForShowModel(*show);
    return nullptr;
}

std::vector<std::shared_ptr<OVLContentItem>> ovlShowPageSortedContentModels(
    const std::shared_ptr<OVLSeriesModel>& series, std::vector<std::shared_ptr<OVLShowModel>> episodes)
{
    if (!series) return {};
    // The comparison below dereferences both sides, so nulls have to go before the sort.
    std::erase(episodes, nullptr);
    // Season 1 episode 3 comes before season 2 episode 1; titles matter only when both numbers
    // tie. Episodes equal in all three keep their incoming order.
    std::stable_sort(episodes.begin(), episodes.end(), [](const auto& a, const auto& b) {
        return std::forward_as_tuple(a->seasonNumber(), a->episodeNumber(), a->title()) <
               std::forward_as_tuple(b->seasonNumber(), b->episodeNumber(), b->title());
    });
    std::vector<std::shared_ptr<OVLContentItem>> sorted{series};
    sorted.insert(sorted.end(), episodes.begin(), episodes.end());
    return sorted;
}

std::string ovlShowPageMenuIdentifier(const std::shared_ptr<OVLContentItem>& item)
{
    if (std::dynamic_pointer_cast<OVLShowModel>(item)) return "show:" + std::to_string(item->identifier());
    if (std::dynamic_pointer_cast<OVLSeriesModel>(item)) return "series:" + std::to_string(item->identifier());
    return {};
}

std::vector<OVLTableOfContentsMenuItem> ovlShowPageMenuItems(const std::vector<std::shared_ptr<OVLContentItem>>& sorted)
{
    std::vector<OVLTableOfContentsMenuItem> items;
    for (std::size_t index = 0; index < sorted.size(); ++index) {
        const auto& entry = sorted[index];
        const auto show = std::dynamic_pointer_cast<OVLShowModel>(entry);
        const std::string title = show ? (show->presentationTitle().empty() ? "" : show->titleSeasonEpisodeString())
                                       : entry->presentationTitle();
        // Skipping leaves a gap in the stored indexes: with an untitled entry in the middle of
        // three, the items carry 0 and 2.
        if (title.empty()) continue;
        items.push_back({static_cast<std::uint32_t>(index), title, ovlShowPageMenuIdentifier(entry)});
    }
    return items;
}

std::size_t ovlShowPageSelectedMenuIndex(const std::vector<OVLTableOfContentsMenuItem>& items,
                                         const std::shared_ptr<OVLContentItem>& shown)
{
    const std::string identifier = ovlShowPageMenuIdentifier(shown);
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const auto& item) { return item.identifier == identifier; });
    // This is a position among the menu items, not the stored section: with sections 0 and 2, a
    // match on the second item gives 1.
    return found == items.end() ? 0 : static_cast<std::size_t>(found - items.begin());
}

std::string ovlShowPageDisplayTitle(const std::shared_ptr<OVLContentItem>& item)
{
    if (auto show = std::dynamic_pointer_cast<OVLShowModel>(item)) return show->seriesShowPresentationTitle();
    return item ? item->presentationTitle() : "";
}

bool ovlShowPageBackReturnsToSeries(const std::shared_ptr<OVLSeriesModel>& currentSeries,
                                    const std::shared_ptr<OVLContentItem>& shown, bool hasViewedSeriesContent)
{
    return currentSeries && std::dynamic_pointer_cast<OVLShowModel>(shown) && hasViewedSeriesContent;
}

std::string ovlGalleryImageCountText(std::size_t count)
{
    return std::to_string(count) + " Image" + (count < 2 ? "" : "s");
}

}  // namespace ovl
