#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "phone/browse/table_of_contents_menu_item.h"
#include "services/data/content_item.h"
#include "services/data/series_model.h"
#include "services/data/show_model.h"

namespace ovl {

class OVLDataStore;

// What the show page derives from its item: the rules without the screen.

// Shows and series are told apart by kind as well as identifier.
bool ovlIsSameContentItem(const std::shared_ptr<OVLContentItem>& a, const std::shared_ptr<OVLContentItem>& b);

// The item itself when it is a series; a show's series when it has one
// (none when the store lacks it); otherwise none.
std::shared_ptr<OVLSeriesModel> ovlShowPageCurrentSeries(const std::shared_ptr<OVLContentItem>& item, OVLDataStore& store);

// The series followed by its episodes sorted by season, episode number and
// then title (plain byte order); empty without a series.
std::vector<std::shared_ptr<OVLContentItem>> ovlShowPageSortedContentModels(
    const std::shared_ptr<OVLSeriesModel>& series, std::vector<std::shared_ptr<OVLShowModel>> episodes);

// One menu entry per sorted entry with a title, keeping the entry's index
// as its section: a show's "Title (S1, Ep2)", the series' presentation
// title; the identifier is the kind and the decimal identifier ("show:12").
std::vector<OVLTableOfContentsMenuItem> ovlShowPageMenuItems(const std::vector<std::shared_ptr<OVLContentItem>>& sorted);

// The menu key of an item ("show:12", "series:500"; empty for none).
std::string ovlShowPageMenuIdentifier(const std::shared_ptr<OVLContentItem>& item);

// The index of the first entry naming the shown item, 0 when none does.
std::size_t ovlShowPageSelectedMenuIndex(const std::vector<OVLTableOfContentsMenuItem>& items,
                                         const std::shared_ptr<OVLContentItem>& shown);

// A show's series-and-show title, a series' presentation title.
std::string ovlShowPageDisplayTitle(const std::shared_ptr<OVLContentItem>& item);

// Whether back returns to the series (the viewer came to the series and
// moved to one of its episodes) rather than leaving the page.
bool ovlShowPageBackReturnsToSeries(const std::shared_ptr<OVLSeriesModel>& currentSeries,
                                    const std::shared_ptr<OVLContentItem>& shown, bool hasViewedSeriesContent);

// "1 Image", "24 Images".
std::string ovlGalleryImageCountText(std::size_t count);

}  // namespace ovl
