/*
 * Fills a sectioned list from two indexes built out of the data store, one for browsing and one
 * for searching. resetDatasource() and filterRowsWithSearchTerm() each copy sections from one
 * index into datasource_, which the row lookups, cell setup and taps then read. rebuildContents()
 * has to run before them and before observeRows(), since it fills both indexes and the episode
 * counts. A change to an observed row only asks for a reload.
 */
#include "phone/browse/content_show_list_table_view_controller.h"

#include <algorithm>

#include "services/data/data_store.h"
#include "services/data/series_model.h"
#include "services/data/show_model.h"
#include "phone/shell/neighbour_screens.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/ui/segue.h"

namespace ovl {

namespace {

template <class List>
OVLContentRows contentRows(const List& list)
{
    return OVLContentRows(list.begin(), list.end());
}

}  // namespace

std::size_t OVLContentShowListTableViewController::episodeCount(const OVLContentItem& item) const
{
    auto* series = dynamic_cast<const OVLSeriesModel*>(&item);
    if (!series) return 0;
    auto count = episodeCounts_.find(series->seriesID());
    return count == episodeCounts_.end() ? 0 : count->second;
}

OVLContentShowListTableViewController::OVLContentShowListTableViewController()
{
    // The sender is cast without a check, so whoever triggers this segue must pass a content item,
    // as didSelectRow() does. A destination of another type is left alone.
    showInfoSegueBlock_ = [](ui::StoryboardSegue& segue, const Sender& sender) {
        auto screen = std::dynamic_pointer_cast<OVLContentCollectionItemScreen>(segue.destinationViewController());
        if (screen && sender) screen->setContentCollectionItem(std::static_pointer_cast<OVLContentItem>(sender));
    };
}

void OVLContentShowListTableViewController::rebuildContents()
{
    // Done here because the identifier comes from a pure virtual method, which the constructor
    // can't call. The test keeps later rebuilds from declaring the block again. The address of a
    // member is passed, so the block must stay in place as long as it is declared.
    if (showInfoSegueIdentifier() && !respondsToSegueBlock(showInfoSegueIdentifier()))
        declareSegueBlock(showInfoSegueIdentifier(), &showInfoSegueBlock_);
    auto store = OVLDataStore::sharedDataStore();
    const OVLContentRows series = contentRows(store->allSeriesModels());
    const auto shows = store->allShowModels();
    allNormalContentModels_ =
        OVLContentSearchList(ovlDistinctUnion(series, contentRows(store->allStandaloneShowModels())), collationKey());
    allSearchContentModels_ = OVLContentSearchList(ovlDistinctUnion(series, contentRows(shows)), collationKey());
    // Without the clear, each rebuild would add to the old totals: three shows with series ID 7
    // count 3, then 6.
    episodeCounts_.clear();
    for (const auto& show : shows) ++episodeCounts_[show->seriesID()];
}

void OVLContentShowListTableViewController::resetDatasource()
{
    datasource_ = allNormalContentModels_.sections(prependedSection());
}

void OVLContentShowListTableViewController::observeRows()
{
    // Every row the list can show (searching shows them all), observed once
    // per rebuild rather than again on every keystroke.
    auto weak = weakShowList();
    OVLContentRows rows = allSearchContentModels_.rows();
    // The first section may hold rows the search index lacks; the union adds them without
    // observing a shared row twice.
    if (auto first = prependedSection()) rows = ovlDistinctUnion(rows, *first);
    for (const auto& row : rows)
        observer_.observe(row, OVLObjectModel::kAggregateKey, foundation::ObservingOptions::New,
                          [weak](const foundation::Change&) {
                              if (auto self = weak.lock()) self->setNeedsReload();
                          });
}

// Answers whether anything outside the prepended section matched. With a first section, section
// sizes 2, 0, 0 give false and 2, 0, 1 give true; the first section is still shown in both cases.
bool OVLContentShowListTableViewController::filterRowsWithSearchTerm(const std::string& term)
{
    std::optional<OVLContentRows> first = prependedSection();
    if (first) first = ovlFilterContentRows(*first, term);
    datasource_ = allSearchContentModels_.sectionsMatching(term, first);
    // Counts the first section even when filtering left it empty, which relies on it keeping its
    // place at index 0.
    const std::size_t prependedCount = first ? 1 : 0;
    return std::any_of(datasource_.begin() + static_cast<long>(prependedCount), datasource_.end(),
                       [](const OVLContentRows& section) { return !section.empty(); });
}

int OVLContentShowListTableViewController::numberOfRowsInSection(int section) const
{
    // Checked before the cast, as a negative section would turn into a huge index. Since a bad
    // section has 0 rows, contentItemModelAtIndexPath() rejects it through its row test alone.
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<int>(datasource_[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<OVLContentItem> OVLContentShowListTableViewController::contentItemModelAtIndexPath(ui::IndexPath indexPath) const
{
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section)) return nullptr;
    return datasource_[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
}

std::string OVLContentShowListTableViewController::rowTitle(const OVLContentItem& item, ui::IndexPath) const
{
    auto* show = dynamic_cast<const OVLShowModel*>(&item);
    // Search results mix shows of many series, so a show's row takes its combined series and show
    // title while the search field holds text.
    if (show && !searchTextField()->text().empty()) return show->seriesShowPresentationTitle();
    return item.presentationTitle();
}

std::string OVLContentShowListTableViewController::rowSubtitle(const OVLContentItem& item) const
{
    return ovlContentRowSubtitle(item, [this](const OVLContentItem& row) { return episodeCount(row); }, true);
}

void OVLContentShowListTableViewController::configureCell(OVLShowListTableViewCell& cell, ui::IndexPath indexPath)
{
    auto item = contentItemModelAtIndexPath(indexPath);
    if (!item) return;
    loadThumbnail(cell, item->imageURLWithSize(OVLShowListTableViewCell::kThumbnailWidth,
                                               OVLShowListTableViewCell::kThumbnailHeight));
    cell.titleLabel->setAttributedText(highlightedTitle(rowTitle(*item, indexPath)));
    cell.subtitleLabel->setText(rowSubtitle(*item));
    // When the font isn't found, the cell keeps the one it has.
    if (auto font = ovlFindVideoSubtitleFont()) cell.subtitleLabel->setFont(*font);
    cell.subtitleLabel->setTextColor(ovlDescriptionColor());
}

void OVLContentShowListTableViewController::didSelectRow(ui::IndexPath indexPath)
{
    if (auto item = contentItemModelAtIndexPath(indexPath)) openShowPage(showInfoSegueIdentifier(), item);
}

}  // namespace ovl
