/*
 * Lists scheduled shows in one section per day, with a menu that jumps between days. Store data is
 * flattened into scheduledShowItems_, the full list, and then partitioned by day into datasource_,
 * which the table reads; a search filters the full list before partitioning. datasourceDidChange()
 * then gives the menu its day titles and observes the listed time slots. A row opens its show's
 * page, and its calendar button passes on a request prepared when the cell was configured.
 */
#include "phone/browse/find_by_schedule_view_controller.h"
#include "services/app/add_to_calendar.h"

#include "services/data/data_store.h"
#include "phone/shell/neighbour_screens.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/segue.h"

namespace ovl {

OVLFindByScheduleViewController::OVLFindByScheduleViewController()
{
    // The sender is cast without a check, so this segue must be performed with a content item, as
    // didSelectRow() does. A destination of another type is left alone.
    showInfoSegueBlock_ = [](ui::StoryboardSegue& segue, const Sender& sender) {
        auto screen = std::dynamic_pointer_cast<OVLContentCollectionItemScreen>(segue.destinationViewController());
        if (screen) screen->setContentCollectionItem(std::static_pointer_cast<OVLContentItem>(sender));
    };
    // Passes the address of a member, so the block has to stay in place while the declaration is
    // in use.
    declareSegueBlock(kOVLShowInfoSegueSchedule, &showInfoSegueBlock_);
    // A replaceable member: the calendar buttons call whatever it holds, and do nothing if it is
    // empty.
    addToCalendar = [](const OVLCalendarRequest& request) {
        // The request uses empty strings for absent tracking names, while the calendar call takes
        // optionals.
        const auto optional = [](const std::string& text) {
            return text.empty() ? std::nullopt : std::optional<std::string>(text);
        };
        std::optional<std::string> url;
        if (request.url) url = request.url->absoluteString();
        OVLAddToCalendar::addToCalendarWithTitle(request.title, request.startDate, request.runtimeMillis, url,
                                                 optional(request.trackingPageName), optional(request.trackingShowName),
                                                 optional(request.trackingEpisodeName));
    };
}

// The menu is created here and not in the constructor because its closure needs shared_from_this()
// and its view needs a parent.
void OVLFindByScheduleViewController::viewDidLoad()
{
    OVLShowListTableViewController::viewDidLoad();
    setTitle("By Schedule");
    std::weak_ptr<OVLFindByScheduleViewController> weak =
        std::static_pointer_cast<OVLFindByScheduleViewController>(shared_from_this());
    menu_ = std::make_unique<OVLSectionJumpMenu>(
        "Date", sectionJumpMenuHost("Menu:Schedule", &OVLAnalyticsUtility::menuScheduleDictionaryWithPageName));
    menu_->menu()->delegate.didSelectItemAtIndex = [weak](OVLTableOfContentsMenu&, std::size_t index) {
        if (auto self = weak.lock()) self->jumpMenu().didSelectItemAtIndex(index);
    };
    view()->addSubview(menu_->menu());
}

// Closes the menu, then asks for a new selected day, since didScroll() skips updates while the
// view has no window.
void OVLFindByScheduleViewController::viewDidAppear(bool animated)
{
    OVLShowListTableViewController::viewDidAppear(animated);
    menu_->menu()->setOpen(false, false);
    menu_->menu()->setNeedsSelectedIndexUpdate();
}

// Drops the store's day grouping and keeps its order. Grouping is redone on each partition,
// because a search can empty some days.
void OVLFindByScheduleViewController::rebuildContents()
{
    auto store = OVLDataStore::sharedDataStore();
    scheduledShowItems_.clear();
    for (const auto& day : store->scheduleTimeSlotModelsGroupedByDay())
        for (const auto& slot : day)
            scheduledShowItems_.push_back(OVLScheduledShowItem::scheduledShowItemWithTimeSlotModel(slot, *store));
}

// A new schedule asks for a full reload, unlike a change within one slot, which merely redraws the
// table.
void OVLFindByScheduleViewController::observeRows()
{
    auto store = OVLDataStore::sharedDataStore();
    auto weak = weakShowList();
    observer_.observe(store, "scheduleTimeSlotModelsGroupedByDay", foundation::ObservingOptions::New,
                      [weak](const foundation::Change&) {
                          if (auto self = weak.lock()) self->setNeedsReload();
                      });
}

void OVLFindByScheduleViewController::resetDatasource() { datasource_ = ovlPartitionScheduleItems(scheduledShowItems_); }

// Filters from the full list rather than the current rows, so shortening the term brings matches
// back. With no match it returns false and datasource_ is left empty.
bool OVLFindByScheduleViewController::filterRowsWithSearchTerm(const std::string& term)
{
    datasource_ = ovlPartitionScheduleItems(ovlFilterScheduleItems(scheduledShowItems_, term));
    return !datasource_.empty();
}

// An invalid section counts as having no rows; itemAtIndexPath() relies on this to reject bad
// sections through its row check.
int OVLFindByScheduleViewController::numberOfRowsInSection(int section) const
{
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<int>(datasource_[static_cast<std::size_t>(section)].size());
}

// Returns a pointer into datasource_, valid until that is next rebuilt, so don't store it. With
// days of 3 and 2 rows, section 1 row 2 gives null.
const OVLScheduledShowItem* OVLFindByScheduleViewController::itemAtIndexPath(ui::IndexPath indexPath) const
{
    if (indexPath.row < 0 || indexPath.row >= numberOfRowsInSection(indexPath.section)) return nullptr;
    return &datasource_[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
}

std::string OVLFindByScheduleViewController::headerTitleForSection(int section) const
{
    if (section < 0 || section >= numberOfSections()) return {};
    return ovlScheduleDayHeader(datasource_[static_cast<std::size_t>(section)]);
}

std::optional<ui::Font> OVLFindByScheduleViewController::headerFont() const { return ovlFindByScheduleSectionFont(); }

void OVLFindByScheduleViewController::configureCell(OVLShowListTableViewCell& cell, ui::IndexPath indexPath)
{
    const OVLScheduledShowItem* found = itemAtIndexPath(indexPath);
    if (!found) return;
    // Works on a copy, so the rest of the method does not depend on datasource_ staying unchanged.
    const OVLScheduledShowItem item = *found;
    auto content = item.content();
    // An item without content still passes nullopt on, so the thumbnail is handled for such rows
    // too.
    loadThumbnail(cell, content ? content->imageURLWithSize(OVLShowListTableViewCell::kThumbnailWidth,
                                                            OVLShowListTableViewCell::kThumbnailHeight)
                                : std::nullopt);
    cell.timeLabel->setText(foundation::uppercased(item.timeSlotModel->formattedTime()));
    if (auto font = ovlFindByScheduleTimeFont()) cell.timeLabel->setFont(*font);
    cell.timeLabel->setTextColor(ovlTitleColor());
    cell.titleLabel->setAttributedText(highlightedTitle(item.title()));
    // Built now and captured by value, so a later tap uses this row's show even if the rows have
    // since been filtered or reordered.
    const OVLCalendarRequest request = ovlCalendarRequestForItem(item, pageName());
    std::weak_ptr<OVLFindByScheduleViewController> weak =
        std::static_pointer_cast<OVLFindByScheduleViewController>(shared_from_this());
    cell.calendarButtonHandler = [weak, request] {
        auto self = weak.lock();
        if (self && self->addToCalendar) self->addToCalendar(request);
    };
}

// An item whose content is missing is listed but does not open a page.
void OVLFindByScheduleViewController::didSelectRow(ui::IndexPath indexPath)
{
    const OVLScheduledShowItem* item = itemAtIndexPath(indexPath);
    if (!item) return;
    auto content = item->content();
    if (!content) return;
    openShowPage(kOVLShowInfoSegueSchedule, content);
}

// Adds one title per day in section order, so a menu index equals the section it jumps to: the
// third title belongs to section 2.
void OVLFindByScheduleViewController::datasourceDidChange()
{
    auto weak = weakShowList();
    std::vector<std::string> titles;
    for (const auto& day : datasource_) {
        titles.push_back(ovlScheduleDayTitle(day));
        for (const auto& item : day)
            observer_.observe(item.timeSlotModel, OVLObjectModel::kAggregateKey, foundation::ObservingOptions::New,
                              [weak](const foundation::Change&) {
                                  if (auto self = weak.lock()) self->tableView()->reloadData();
                              });
    }
    // The rows can change before viewDidLoad() has created the menu, hence the check.
    if (menu_) menu_->setSectionTitles(titles);
}

void OVLFindByScheduleViewController::didScroll()
{
    // Scrolling can be reported before the menu exists or while the screen is not in a window;
    // isViewLoaded() comes first so that view() is not called on an unloaded view.
    if (menu_ && isViewLoaded() && view()->window()) menu_->menu()->setNeedsSelectedIndexUpdate();
}

}  // namespace ovl
