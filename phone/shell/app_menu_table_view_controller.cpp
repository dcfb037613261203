/*
 * Shows the side menu's tree in a table and turns a chosen row into a segue. A tap reaches
 * handleNavigationForItemAtIndexPath() after a delay; the segue it performs passes through
 * prepareForSegue(), which records the identifier and so moves the mark to the matching row.
 * currentSegueIdentifier_ links these steps: cells are marked from it, a tap on the current screen
 * is recognised by it, and link notifications clear it. A deep link's scene name skips the row
 * handling and joins at the segue. The table is made in loadView() and wired up in viewDidLoad().
 */
#include "phone/shell/app_menu_table_view_controller.h"

#include <stdexcept>

#include "services/app/analytics_utility.h"
#include "phone/shell/app_menu_table.h"
#include "phone/shell/app_menu_table_view_cell.h"
#include "phone/shell/neighbour_screens.h"
#include "phone/shell/ovl_replacement_storyboard_segue.h"
#include "phone/shell/root_container_notifications.h"
#include "phone/shell/sharing_text_content_helper.h"
#include "phone/shell/theme_colors.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/string_compare.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/sliding_view_controller.h"
#include "platform/ui/storyboard.h"

namespace ovl {

namespace {

constexpr double kMenuWidth = 240;
constexpr double kStatusBarHeight = 20;

}  // namespace

// Passes true so that the development segues are declared even while the menu hides them; the user
// default can switch them on later. The loops dereference the child list and the segue identifier
// unchecked, so the table must give every section children and every item an identifier.
OVLAppMenuTableViewController::OVLAppMenuTableViewController()
{
    // Every menu segue has its block property; all are empty but two.
    for (const auto& section : ovlAppMenuItems(true))
        for (const auto& item : *section->childItems()) segueBlocks[*item->segueIdentifier()] = nullptr;
    segueBlocks[kOVLRecommendedSegueIdentifier] = [](ui::StoryboardSegue& segue, const Sender&) {
        segue.destinationViewController()->setTitle("Recommended");
    };
    segueBlocks[kOVLSharingSegueIdentifier] = [](ui::StoryboardSegue& segue, const Sender&) {
        auto* sheet = dynamic_cast<OVLSharingScreen*>(segue.destinationViewController().get());
        // A destination that is not a sharing screen is left as it is.
        if (!sheet) return;
        auto& texts = OVLSharingTextContentHelper::sharedInstance();
        sheet->setTwitterContent(texts.twitterTextContentForAppSharing());
        sheet->setFacebookContent(texts.facebookTextContentForAppSharing());
        sheet->setSharingURL(texts.appSharingURL());
        sheet->setEmailSubject(texts.emailSubjectTextContentForAppSharing());
        sheet->setEmailContent(texts.emailContentTextContentForAppSharing());
        sheet->setAllowDismiss(false);
        sheet->setShareButtonsText("Share the App");
        sheet->setTrackScreenLoad(true);
        sheet->setTrackingSectionName("Settings");
        sheet->setTrackingData(OVLAnalyticsUtility::shareAppDictionaryWithParentPage(
            OVLAnalyticsUtility::pageNameForSectionName(std::string("Settings"), std::string("Share"))));
    };
    // Runs last, when the map holds its entries and blocks. The loop binds by reference, so the
    // address passed is that of the map's own entry; a copy would give the address of a loop
    // variable that is soon gone.
    for (auto& [name, block] : segueBlocks) declareSegueBlock(name, &block);
}

// Drops the observers before the other members and the base class are destroyed.
OVLAppMenuTableViewController::~OVLAppMenuTableViewController() { observations_.clear(); }

const std::vector<std::shared_ptr<OVLAppMenuItem>>& OVLAppMenuTableViewController::menuItems()
{
    // Built on first use and kept until a change of the user defaults resets it. The returned
    // reference does not outlive that reset, so it should not be stored.
    if (!menuItems_) menuItems_ = ovlAppMenuItems(foundation::UserDefaults::standard().boolForKey(kOVLDevelopmentToolsEnabledKey));
    return *menuItems_;
}

void OVLAppMenuTableViewController::setCurrentSegueIdentifier(const std::optional<std::string>& identifier)
{
    // An unchanged identifier costs no reload. A changed one reloads the table, and
    // configureCell() then moves the selection.
    if (identifier == currentSegueIdentifier_) return;
    currentSegueIdentifier_ = identifier;
    if (auto table = tableView()) table->reloadData();
}

std::shared_ptr<OVLAppMenuItem> OVLAppMenuTableViewController::sectionItemAtIndex(int section)
{
    const auto& items = menuItems();
    // Gives null for an index outside the menu, which callers must check.
    return section >= 0 && section < static_cast<int>(items.size()) ? items[section] : nullptr;
}

std::shared_ptr<OVLAppMenuItem> OVLAppMenuTableViewController::menuItemAtIndexPath(ui::IndexPath indexPath)
{
    auto section = sectionItemAtIndex(indexPath.section);
    if (!section || !section->childItems()) return nullptr;
    const auto& children = *section->childItems();
    // A row outside the section gives null, which also covers an index path kept from before the
    // menu was rebuilt with fewer sections.
    return indexPath.row >= 0 && indexPath.row < static_cast<int>(children.size()) ? children[indexPath.row] : nullptr;
}

std::optional<ui::IndexPath> OVLAppMenuTableViewController::indexPathOfSegueIdentifier(const std::string& identifier)
{
    // Searches section by section and returns the first match: the Favorites segue gives row 1 in
    // section 2. An item without an identifier never matches.
    const auto& sections = menuItems();
    for (int s = 0; s < static_cast<int>(sections.size()); ++s) {
        const auto& children = *sections[s]->childItems();
        for (int r = 0; r < static_cast<int>(children.size()); ++r)
            if (children[r]->segueIdentifier() == identifier) return ui::IndexPath::forRow(r, s);
    }
    return std::nullopt;
}

void OVLAppMenuTableViewController::loadView()
{
    // On a screen 568 points high the root view is 240 by 568, and the table is 548 high from y =
    // 20.
    const ui::Rect screen = ui::Screen::main().bounds();
    auto root = ui::View::make<ui::View>(ui::Rect::make(0, 0, kMenuWidth, screen.size.height));
    root->setBackgroundColor(ovlBaseBlackColor());
    // The table starts below the status bar.
    auto table = ui::View::make<ui::TableView>(ui::Rect::make(0, kStatusBarHeight, kMenuWidth,
                                                              screen.size.height - kStatusBarHeight),
                                               ui::TableViewStyle::Plain);
    table->setBackgroundColor(ovlBaseBlackColor());
    table->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    table->rowHeight = kRowHeight;
    table->sectionHeaderHeight = kSectionHeaderHeight;
    root->addSubview(table);
    tableView_ = table;
    setView(root);
}

void OVLAppMenuTableViewController::viewDidLoad()
{
    OVLViewController::viewDidLoad();
    auto table = tableView();
    // The closures below are stored in the table and the notification centre, so they hold the
    // controller weakly; a strong reference in the table would make a cycle through the view.
    std::weak_ptr<OVLAppMenuTableViewController> weak =
        std::static_pointer_cast<OVLAppMenuTableViewController>(shared_from_this());
    std::weak_ptr<ui::Storyboard> weakStoryboard = storyboard();
    // Cells come from the storyboard's prototypes. The factory returns null when the storyboard is
    // gone or its prototype is not a table view cell.
    table->registerCell(kOVLAppMenuTableViewCellIdentifier, [weakStoryboard]() -> ui::TableViewCellRef {
        auto board = weakStoryboard.lock();
        return board ? std::dynamic_pointer_cast<ui::TableViewCell>(board->makeCell(kOVLAppMenuTableViewCellIdentifier))
                     : nullptr;
    });
    table->registerCell(kOVLAppMenuTableViewSectionHeaderViewIdentifier, [weakStoryboard]() -> ui::TableViewCellRef {
        auto board = weakStoryboard.lock();
        return board ? std::dynamic_pointer_cast<ui::TableViewCell>(
                           board->makeCell(kOVLAppMenuTableViewSectionHeaderViewIdentifier))
                     : nullptr;
    });
    // The data source answers with no sections and no rows once the controller is gone.
    table->dataSource.numberOfSections = [weak](ui::TableView&) {
        auto self = weak.lock();
        return self ? static_cast<int>(self->menuItems().size()) : 0;
    };
    table->dataSource.numberOfRowsInSection = [weak](ui::TableView&, int section) {
        auto self = weak.lock();
        auto item = self ? self->sectionItemAtIndex(section) : nullptr;
        return item && item->childItems() ? static_cast<int>(item->childItems()->size()) : 0;
    };
    table->dataSource.cellForRowAtIndexPath = [weak](ui::TableView& tableView, ui::IndexPath indexPath) {
        auto cell = tableView.dequeueReusableCellWithIdentifier(kOVLAppMenuTableViewCellIdentifier);
        if (auto self = weak.lock(); self && cell) self->configureCell(*cell, indexPath);
        return cell;
    };
    table->tableDelegate.viewForHeaderInSection = [weak](ui::TableView&, int section) -> ui::ViewRef {
        auto self = weak.lock();
        return self ? self->headerViewForSection(section) : nullptr;
    };
    // Clears the old selection and the new row's highlight without animation before the table
    // selects the row. Returning the same path lets the selection go ahead.
    table->tableDelegate.willSelectRowAtIndexPath = [](ui::TableView& tableView,
                                                       ui::IndexPath indexPath) -> std::optional<ui::IndexPath> {
        if (auto selected = tableView.indexPathForSelectedRow()) tableView.deselectRowAtIndexPath(*selected, false);
        if (auto cell = std::dynamic_pointer_cast<OVLAppMenuTableViewCell>(tableView.cellForRowAtIndexPath(indexPath)))
            cell->setHighlighted(false);
        return indexPath;
    };
    table->tableDelegate.didSelectRowAtIndexPath = [weak](ui::TableView&, ui::IndexPath indexPath) {
        // The path is looked up again when the delay ends. If the menu has been rebuilt by then
        // and the row no longer exists, the navigation is dropped.
        foundation::MainQueue::after(kNavigationDelay, [weak, indexPath] {
            if (auto self = weak.lock()) self->handleNavigationForItemAtIndexPath(indexPath);
        });
    };

    auto& center = foundation::NotificationCenter::defaultCenter();
    observations_.push_back(center.addObserver(kOVLCrossLinkNavigationTraversalNotification, nullptr,
                                               [weak](const foundation::Notification&) {
                                                   if (auto self = weak.lock()) self->handleOVLCrossLinkNavigationTraversalNotification();
                                               }));
    observations_.push_back(center.addObserver(kOVLDeepLinkNavigationTraversalNotification, nullptr,
                                               [weak](const foundation::Notification&) {
                                                   if (auto self = weak.lock()) self->handleOVLDeepLinkNavigationTraversalNotification();
                                               }));
    observations_.push_back(center.addObserver(kOVLFavoritesCrossLinkNavigationRequestedNotification, nullptr,
                                               [weak](const foundation::Notification&) {
                                                   if (auto self = weak.lock()) self->handleFavoritesCrossLinkNavigationRequestedNotification();
                                               }));
    observations_.push_back(center.addObserver(foundation::NSUserDefaultsDidChangeNotification, nullptr,
                                               [weak](const foundation::Notification&) {
                                                   // Deferred to the main queue so the menu is not
                                                   // discarded inside the call that posted the change,
                                                   // where a caller may still hold a reference from
                                                   // menuItems().
                                                   foundation::MainQueue::async([weak] {
                                                       if (auto self = weak.lock()) self->handleUserDefaultsDidChangeNotification();
                                                   });
                                               }));
    // Must come before the border is drawn, since the border takes its height from the table's
    // content.
    table->reloadData();
    drawSideBorder();
}

void OVLAppMenuTableViewController::drawSideBorder()
{
    auto table = tableView();
    // Brings contentSize() up to date before it is read on the next line.
    table->layoutIfNeeded();
    auto border = ui::View::make<ui::View>(ui::Rect::make(0, 0, 1, table->contentSize().height));
    border->setBackgroundColor(ovlAppMenuSideBorderColor());
    // The border lies over the rows' left edge and must not take their touches. As a subview of
    // the table it scrolls with the content.
    border->setUserInteractionEnabled(false);
    table->addSubview(border);
}

void OVLAppMenuTableViewController::configureCell(ui::TableViewCell& cell, ui::IndexPath indexPath)
{
    auto item = menuItemAtIndexPath(indexPath);
    auto* menuCell = dynamic_cast<OVLAppMenuTableViewCell*>(&cell);
    if (!item || !menuCell) return;
    cell.setUserInteractionEnabled(true);
    // The first test matters when nothing is current: two empty optionals compare equal, so an
    // item without an identifier would otherwise count as current.
    const bool current = currentSegueIdentifier_ && item->segueIdentifier() == currentSegueIdentifier_;
    if (auto table = tableView()) {
        // Keeps the table's own selection in step with the current screen; viewWillAppear() and
        // the link handlers read it from there.
        if (current) table->selectRowAtIndexPath(indexPath, false, ui::TableViewScrollPosition::None);
        else if (table->indexPathForSelectedRow() == indexPath) table->deselectRowAtIndexPath(indexPath, false);
    }
    // Sets the state both ways, because a reused cell may still look selected from its earlier
    // row.
    cell.setSelected(current, false);
    menuCell->titleLabel()->setText(foundation::uppercased(item->title()));
}

ui::ViewRef OVLAppMenuTableViewController::headerViewForSection(int section)
{
    auto table = tableView();
    auto header = std::dynamic_pointer_cast<OVLAppMenuHeaderView>(
        table->dequeueReusableCellWithIdentifier(kOVLAppMenuTableViewSectionHeaderViewIdentifier));
    // A missing header prototype is a storyboard error, so it stops with an exception instead of
    // showing a menu without headers.
    if (!header)
        throw std::runtime_error(
            "headerView == nil..: No cells with matching OVLAppMenuTableViewSectionHeaderView loaded from your storyboard");
    auto item = sectionItemAtIndex(section);
    header->titleLabel()->setText(foundation::uppercased(item ? item->title() : ""));
    std::weak_ptr<ui::TableView> weakTable = table;
    // The handler lives in a header that the table shows, so it holds the table weakly. The row
    // count is checked first, as an empty section has no row 0 to scroll to.
    header->tapHandler = [weakTable, section] {
        if (auto t = weakTable.lock(); t && t->numberOfRowsInSection(section) > 0)
            t->scrollToRowAtIndexPath(ui::IndexPath::forRow(0, section), ui::TableViewScrollPosition::Top, true);
    };
    return header;
}

void OVLAppMenuTableViewController::handleNavigationForItemAtIndexPath(ui::IndexPath indexPath)
{
    auto item = menuItemAtIndexPath(indexPath);
    if (!item) return;
    // The reference points into the item, which the local shared_ptr keeps alive even if the menu
    // is rebuilt during the segue.
    const auto& identifier = item->segueIdentifier();
    if (identifier && *identifier != kOVLAppMenuTableViewControllerPlaceholerSegueIdentifier) {
        // Choosing the screen that is already current performs no segue and goes straight on to
        // the container's reset.
        if (identifier != currentSegueIdentifier_) {
            auto table = tableView();
            ui::TableViewCellRef cell = table ? table->cellForRowAtIndexPath(indexPath) : nullptr;
            performSegueWithIdentifier(*identifier, cell);
        }
        // An ordinary navigation ends the modal deep link state, so viewWillAppear() may mark a
        // default row again.
        viewingModalDeepLink_ = false;
        if (auto container = std::dynamic_pointer_cast<ui::SlidingViewController>(parentViewController()))
            container->resetTopView(true);
        return;
    }
    // Reached for an item with no identifier or with the placeholder one. The parent link is weak,
    // so a section that is gone shows as an empty name.
    auto section = item->parentItem();
    auto alert = std::make_shared<ui::AlertView>(
        "Not Implemented", "[" + (section ? section->title() : std::string()) + " - " + item->title() +
                               "] is not yet implemented for segue identifier " + identifier.value_or("(null)"));
    alert->setCancelButtonTitle("Dismiss");
    alert->show();
}

void OVLAppMenuTableViewController::prepareForSegue(ui::StoryboardSegue& segue, const Sender& sender)
{
    // Replacement segues need the navigation controller whose content they change; other kinds
    // pass through untouched.
    if (auto* replacement = dynamic_cast<OVLReplacementStoryboardSegue*>(&segue)) {
        replacement->setAnimated(true);
        replacement->setNavigationController(target_);
    }
    // Recorded here and not in the tap handler, so that a segue started by a deep link moves the
    // mark too.
    setCurrentSegueIdentifier(segue.identifier());
    OVLViewController::prepareForSegue(segue, sender);
}

void OVLAppMenuTableViewController::viewWillAppear(bool animated)
{
    OVLViewController::viewWillAppear(animated);
    auto table = tableView();
    const bool rowSelected = table && table->indexPathForSelectedRow();
    // Marks the first row, Featured, when nothing else is chosen. This sets the mark without
    // performing a segue. The modal deep link flag holds it back, because the screen on show then
    // belongs to no row.
    if (!rowSelected && !viewingModalDeepLink_ && (!currentSegueIdentifier_ || currentSegueIdentifier_->empty()))
        setCurrentSegueIdentifier(*menuItemAtIndexPath(ui::IndexPath::forRow(0, 0))->segueIdentifier());
    if (table) table->reloadData();
}

void OVLAppMenuTableViewController::handleDeepLinkNavigationRequestForScene(const foundation::Value& scene)
{
    // A value that is not a string, or a name outside the table, is ignored without a message.
    // "Schedule" leads to "showOVLFindByScheduleViewController".
    if (!scene.isString()) return;
    const std::string identifier = ovlSegueIdentifierForSceneName(scene.asString());
    if (identifier.empty()) return;
    // Unlike a tap, this performs the segue even when its identifier is already current.
    performSegueWithIdentifier(identifier, shared_from_this());
}

void OVLAppMenuTableViewController::handleOVLCrossLinkNavigationTraversalNotification()
{
    // The screen reached by a cross link belongs to no menu row, so the mark is removed.
    setCurrentSegueIdentifier(std::nullopt);
}

void OVLAppMenuTableViewController::handleOVLDeepLinkNavigationTraversalNotification()
{
    // Deselects explicitly, because setCurrentSegueIdentifier() returns without a reload when the
    // identifier is already empty.
    if (auto table = tableView())
        if (auto selected = table->indexPathForSelectedRow()) table->deselectRowAtIndexPath(*selected, true);
    setCurrentSegueIdentifier(std::nullopt);
    // Set after the identifier is cleared and held until the next navigation from a row.
    viewingModalDeepLink_ = true;
}

void OVLAppMenuTableViewController::handleFavoritesCrossLinkNavigationRequestedNotification()
{
    // Row 1 of section 2 is Favorites under Discover. The path is fixed, so it must follow any
    // reordering in ovlAppMenuItems().
    const auto favorites = ui::IndexPath::forRow(1, 2);
    if (auto table = tableView()) table->selectRowAtIndexPath(favorites, true, ui::TableViewScrollPosition::Middle);
    std::weak_ptr<OVLAppMenuTableViewController> weak =
        std::static_pointer_cast<OVLAppMenuTableViewController>(shared_from_this());
    // A presented screen has to go first, so the navigation waits for the dismissal to complete.
    // With nothing presented it runs at once.
    if (target_ && target_->presentedViewController()) {
        target_->dismissViewController(true, [weak, favorites] {
            if (auto self = weak.lock()) self->handleNavigationForItemAtIndexPath(favorites);
        });
    } else {
        handleNavigationForItemAtIndexPath(favorites);
    }
}

void OVLAppMenuTableViewController::handleUserDefaultsDidChangeNotification()
{
    // The reset must precede the reload, which rebuilds the tree through menuItems() with the
    // current value of the development setting. The current identifier is kept, so its row is
    // marked again.
    menuItems_.reset();
    if (auto table = tableView()) table->reloadData();
}

}  // namespace ovl
