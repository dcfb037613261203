/*
 * Builds a list screen with featured models in section 0 and one category per later section, plus
 * a jump menu that scrolls between them. viewDidLoad creates menu_; after that,
 * datasourceDidChange gives it the section titles and scrolling asks it to recompute the selected
 * entry. Section numbers tie everything together: the titles, the row wording and the menu entries
 * all rely on section 0 being the featured one.
 */
#include "phone/browse/find_category_table_view_controller.h"

#include "services/app/analytics_utility.h"
#include "services/data/data_store.h"
#include "services/data/show_model.h"
#include "phone/shell/theme_fonts.h"

namespace ovl {

void OVLFindCategoryTableViewController::viewDidLoad()
{
    OVLContentShowListTableViewController::viewDidLoad();
    setTitle("By Category");
    // The menu belongs to this controller, so its callback holds a weak reference; a strong one
    // would form a cycle. shared_from_this also needs the controller to be owned by a shared_ptr
    // already.
    std::weak_ptr<OVLFindCategoryTableViewController> weak =
        std::static_pointer_cast<OVLFindCategoryTableViewController>(shared_from_this());
    menu_ = std::make_unique<OVLSectionJumpMenu>(
        "Categories", sectionJumpMenuHost("Menu:Category", &OVLAnalyticsUtility::menuCategoryDictionaryWithPageName));
    menu_->menu()->delegate.didSelectItemAtIndex = [weak](OVLTableOfContentsMenu&, std::size_t index) {
        if (auto self = weak.lock()) self->jumpMenu().didSelectItemAtIndex(index);
    };
    view()->addSubview(menu_->menu());
}

void OVLFindCategoryTableViewController::viewDidAppear(bool animated)
{
    OVLContentShowListTableViewController::viewDidAppear(animated);
    menu_->menu()->setOpen(false, false);
    menu_->menu()->setNeedsSelectedIndexUpdate();
}

std::optional<OVLContentRows> OVLFindCategoryTableViewController::prependedSection()
{
    // The optional is filled even when there are no featured models, in which case it holds an
    // empty row list.
    auto featured = OVLDataStore::sharedDataStore()->featuredShowAndSeriesModels();
    return OVLContentRows(featured.begin(), featured.end());
}

std::string OVLFindCategoryTableViewController::headerTitleForSection(int section) const
{
    if (section == 0) return "Featured";
    if (section < 0 || section >= numberOfSections() || datasource_[static_cast<std::size_t>(section)].empty()) return {};
    // The first row speaks for its whole section, which relies on the collation by category.
    return datasource_[static_cast<std::size_t>(section)].front()->category();
}

std::optional<ui::Font> OVLFindCategoryTableViewController::headerFont() const { return ovlFindCategorySectionFont(); }

std::string OVLFindCategoryTableViewController::rowTitle(const OVLContentItem& item, ui::IndexPath indexPath) const
{
    auto* show = dynamic_cast<const OVLShowModel*>(&item);
    // Only shows in section 0 get this title; a series there fails the cast and uses the plain
    // title below.
    if (show && indexPath.section == 0) return show->seriesShowPresentationTitle();
    return item.presentationTitle();
}

std::string OVLFindCategoryTableViewController::rowSubtitle(const OVLContentItem& item) const
{
    return ovlContentRowSubtitle(item, [this](const OVLContentItem& row) { return episodeCount(row); }, false);
}

void OVLFindCategoryTableViewController::datasourceDidChange()
{
    std::vector<std::string> titles;
    // An empty title is still pushed, so entry n in the menu stays section n.
    for (int section = 0; section < numberOfSections(); ++section) titles.push_back(headerTitleForSection(section));
    if (menu_) menu_->setSectionTitles(titles);
}

void OVLFindCategoryTableViewController::didScroll()
{
    // Scrolling off screen is ignored; viewDidAppear requests the update once the list is visible.
    if (menu_ && isViewLoaded() && view()->window()) menu_->menu()->setNeedsSelectedIndexUpdate();
}

}  // namespace ovl
