/*
 * Shows the About sections in a table under a fixed header, with a menu that jumps to a section
 * and marks the current one. loadView builds the views, viewDidLoad connects table and menu to the
 * controller through callbacks, and viewWillAppear loads the rows and sets the insets and starting
 * position. Section models and menu items are made once and kept, and both the table and the menu
 * draw on them. Scrolling moves the title and makes the menu ask again for its selected index;
 * choosing a menu item scrolls the table and closes the menu after a delay.
 */
#include "phone/browse/about_view_controller.h"

#include <algorithm>

#include "phone/browse/floating_section_headers_views.h"
#include "phone/browse/more_screens_title.h"
#include "phone/browse/screen_table_style.h"
#include "services/app/analytics_utility.h"
#include "phone/shell/menu_bar_button_item.h"
#include "phone/shell/theme_attributes.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"

namespace ovl {

namespace {

constexpr const char* kDelayedMenuClose = "closeTableOfContentsMenu";

// The comparisons are strict, so rectangles that merely touch do not intersect: one ending at y
// 100 and one starting there fail on 100 < 100.
bool intersects(const ui::Rect& a, const ui::Rect& b)
{
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace

// The header is added after the table and so lies in front of it, which lets rows scroll away
// underneath. The root view is handed over last, once its subviews and constraints are in place.
void OVLAboutViewController::loadView()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto root = ui::View::make<ui::View>(bounds);
    root->setBackgroundColor(ovlBaseBlackColor());

    tableView_ = ui::View::make<OVLHeaderInsetTableView>(bounds);
    applyOVLScreenTableStyle(*tableView_);
    tableView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    root->addSubview(tableView_);

    topHeaderView_ = ui::View::make<ui::View>(ui::Rect::make(0, 0, bounds.width(), kTopHeaderHeight));
    topHeaderView_->setBackgroundColor(ovlBaseBlackColor());
    topHeaderView_->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    root->addSubview(topHeaderView_);

    titleLabel_ = std::make_shared<ui::Label>();
    titleLabel_->setTranslatesAutoresizingMaskIntoConstraints(false);
    topHeaderView_->addSubview(titleLabel_);
    topHeaderView_->addConstraint(ui::LayoutConstraint::make(titleLabel_, ui::LayoutAttribute::CenterX,
                                                             ui::LayoutRelation::Equal, topHeaderView_,
                                                             ui::LayoutAttribute::CenterX, 1, 0));
    // The header's centre is the title's centre plus the constant: a larger
    // constant lifts the title.
    titleLabelCenterYLayoutConstraint_ =
        ui::LayoutConstraint::make(topHeaderView_, ui::LayoutAttribute::CenterY, ui::LayoutRelation::Equal, titleLabel_,
                                   ui::LayoutAttribute::CenterY, 1, kTitleRestingOffset);
    topHeaderView_->addConstraint(titleLabelCenterYLayoutConstraint_);
    setView(root);
}

void OVLAboutViewController::viewDidLoad()
{
    OVLViewController::viewDidLoad();
    injectOVLMenuBarButtonItem(*this);
    automaticallyAdjustsScrollViewInsets = false;
    setTitle("About");
    if (auto font = ovlDefaultViewTitleFont()) titleLabel_->setFont(*font);
    titleLabel_->setTextColor(ovlTitleColor());

    // The controller holds the table and these callbacks are stored in the table and the menu, so
    // a strong capture would form a cycle that keeps the screen alive. Because of
    // shared_from_this, the controller must already be owned by a shared_ptr when its view loads.
    std::weak_ptr<OVLAboutViewController> weak = std::static_pointer_cast<OVLAboutViewController>(shared_from_this());
    auto menu = OVLTableOfContentsMenu::make();
    menu->datasource.numberOfItemsInTableOfContentsMenu = [weak](OVLTableOfContentsMenu&) -> long {
        auto self = weak.lock();
        return self ? static_cast<long>(self->tableOfContentsMenuItems().size()) : 0;
    };
    // A negative index is refused before the cast to an unsigned type, and one past the end gives
    // an empty title.
    menu->datasource.titleForItemAtIndex = [weak](OVLTableOfContentsMenu&, long index) -> std::string {
        auto self = weak.lock();
        if (!self || index < 0) return {};
        const auto& items = self->tableOfContentsMenuItems();
        return static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)].title : std::string();
    };
    // The selection is worked out from the scroll position when the menu asks, so no selected
    // index is stored here that could go stale.
    menu->datasource.selectedIndexForTableOfContentsMenu = [weak](OVLTableOfContentsMenu&) -> std::size_t {
        auto self = weak.lock();
        return self ? self->selectedIndexForTableOfContentsMenu() : kOVLTableOfContentsMenuNotFound;
    };
    menu->delegate.didSelectItemAtIndex = [weak](OVLTableOfContentsMenu&, std::size_t index) {
        if (auto self = weak.lock()) self->tableOfContentsMenuDidSelectItemAtIndex(index);
    };
    menu->setTitle(foundation::uppercased("Section"));
    menu->setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(menu);
    tableOfContentsMenu_ = menu;

    // The identifiers have to be the ones determineReuseIdentifierForIndexPath and
    // viewForHeaderInSection ask for, and the classes the ones they and configureCell expect.
    tableView_->registerHeaderFooterView(kOVLAboutSectionIndexHeaderViewIdentifier, [] {
        return std::make_shared<OVLSectionIndexHeaderView>(kOVLAboutSectionIndexHeaderViewIdentifier);
    });
    tableView_->registerCell(kOVLAboutImageTableViewCellIdentifier,
                             [] { return std::make_shared<OVLAboutImageTableViewCell>(); });
    tableView_->registerCell(kOVLAboutTitleTableViewCellIdentifier,
                             [] { return std::make_shared<OVLAboutTitleTableViewCell>(); });
    tableView_->registerCell(kOVLAboutTextTableViewCellIdentifier,
                             [] { return std::make_shared<OVLAboutTextTableViewCell>(); });
    // These cells are for measuring and are not put in the table. They have the same classes as
    // the displayed ones, so configureCell fills both alike.
    imageSizingCell_ = std::make_shared<OVLAboutImageTableViewCell>();
    textSizingCell_ = std::make_shared<OVLAboutTextTableViewCell>();
    titleSizingCell_ = std::make_shared<OVLAboutTitleTableViewCell>();
    visibleFloatingHeaderViews_.clear();

    tableView_->dataSource.numberOfSections = [weak](ui::TableView&) {
        auto self = weak.lock();
        return self ? static_cast<int>(self->datasource().size()) : 0;
    };
    tableView_->dataSource.numberOfRowsInSection = [weak](ui::TableView&, int section) {
        auto self = weak.lock();
        auto model = self ? self->sectionModelAtIndex(section) : nullptr;
        return model ? static_cast<int>(model->orderedContentItems().size()) : 0;
    };
    // An index path without content has the identifier "", and a cell is configured only if the
    // table returns one.
    tableView_->dataSource.cellForRowAtIndexPath = [weak](ui::TableView& table, ui::IndexPath indexPath) -> ui::TableViewCellRef {
        auto self = weak.lock();
        if (!self) return nullptr;
        auto cell = table.dequeueReusableCellWithIdentifier(self->determineReuseIdentifierForIndexPath(indexPath));
        if (cell) self->configureCell(*cell, indexPath);
        return cell;
    };
    tableView_->tableDelegate.heightForRowAtIndexPath = [weak](ui::TableView&, ui::IndexPath indexPath) {
        auto self = weak.lock();
        return self ? self->heightForRowAtIndexPath(indexPath) : kMinimumRowHeight;
    };
    tableView_->tableDelegate.heightForHeaderInSection = [](ui::TableView&, int) { return kSectionHeaderHeight; };
    tableView_->tableDelegate.viewForHeaderInSection = [weak](ui::TableView&, int section) -> ui::ViewRef {
        auto self = weak.lock();
        return self ? self->viewForHeaderInSection(section) : nullptr;
    };
    tableView_->tableDelegate.didEndDisplayingHeaderView = [weak](ui::TableView&, ui::View& header, int) {
        if (auto self = weak.lock()) self->didEndDisplayingHeaderView(header);
    };
    tableView_->delegate.didScroll = [weak](ui::ScrollView&) {
        if (auto self = weak.lock()) self->scrollViewDidScroll();
    };
}

// The order matters. The rows are loaded before rectForSection is asked for the first section's
// place, and the insets are set before the offset that relies on them. With a header 110 high the
// top inset is 100, and a first section at y 0 gives the offset -100, which puts its start 100
// below the table's top edge, 10 points under the header's lower edge. This runs at each
// appearance, so coming back to the screen starts at the top again.
void OVLAboutViewController::viewWillAppear(bool animated)
{
    OVLViewController::viewWillAppear(animated);
    reloadData();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
    const double top = topHeaderView_->frame().height() - 10;
    const ui::EdgeInsets insets{top, 0, defaultBottomInset(), 0};
    tableView_->setContentInset(insets);
    tableView_->setScrollIndicatorInsets(insets);
    tableView_->setHeaderViewInsets({kHeaderViewTopInset, 0, 0, 0});
    tableView_->setContentOffset({0, tableView_->rectForSection(0).minY() - insets.top}, false);
}

// The menu starts closed, and its selection is refreshed because viewWillAppear has just moved the
// table. The page view is tracked at each appearance, not once per controller.
void OVLAboutViewController::viewDidAppear(bool animated)
{
    OVLViewController::viewDidAppear(animated);
    if (auto menu = tableOfContentsMenu()) {
        menu->setOpen(false, false);
        menu->setNeedsSelectedIndexUpdate();
    }
    OVLAnalyticsUtility::trackStateForPage(OVLAnalyticsUtility::pageNameForSectionName(std::string("Settings"), std::string("About")),
                                           OVLAnalyticsUtility::screenLoadDictionaryWithSectionName(std::string("Settings"),
                                                                                                    std::string("About")));
}

// The models are kept, so this makes the table ask again for the same content rather than build it
// anew.
void OVLAboutViewController::reloadData()
{
    showOVLScreenTitle(*titleLabel_, title());
    tableView_->reloadData();
}

// Leaves room for the menu's header below the last row. Without a menu or its header there is
// nothing to clear, so the inset is 0.
double OVLAboutViewController::defaultBottomInset() const
{
    auto menu = tableOfContentsMenu();
    return menu && menu->headerView() ? OVLTableOfContentsMenu::kHeaderHeight : 0;
}

// The order here is the table's section order. configureCell gives section 0 its own picture
// spacing, so moving the application's section from the front would hand that spacing to another
// one.
const std::vector<std::shared_ptr<OVLAboutSectionModel>>& OVLAboutViewController::datasource()
{
    if (!datasource_) datasource_ = std::vector{ovlAboutTheAppModel(), ovlAboutTheChannelModel(), ovlAboutLumoraModel()};
    return *datasource_;
}

// An item records its section number because sections without a title are left out, so menu index
// and section can differ. If section 1 had no title, the items would stand for sections 0 and 2,
// and menu index 1 would mean section 2.
const std::vector<OVLTableOfContentsMenuItem>& OVLAboutViewController::tableOfContentsMenuItems()
{
    if (!tableOfContentsMenuItems_) {
        std::vector<OVLTableOfContentsMenuItem> items;
        const auto& sections = datasource();
        for (std::size_t index = 0; index < sections.size(); ++index) {
            const std::string title = foundation::uppercased(sections[index]->sectionTitle);
            if (!title.empty()) items.push_back({static_cast<std::uint32_t>(index), title, title});
        }
        tableOfContentsMenuItems_ = std::move(items);
    }
    return *tableOfContentsMenuItems_;
}

std::shared_ptr<OVLAboutSectionModel> OVLAboutViewController::sectionModelAtIndex(int section)
{
    const auto& sections = datasource();
    return section >= 0 && static_cast<std::size_t>(section) < sections.size() ? sections[static_cast<std::size_t>(section)]
                                                                               : nullptr;
}

// Returns a copy, so the caller does not depend on the model's list. A section or row out of range
// gives nullopt, which the callers treat as no content.
std::optional<OVLAboutContentItem> OVLAboutViewController::contentItemAtIndexPath(ui::IndexPath indexPath)
{
    auto model = sectionModelAtIndex(indexPath.section);
    if (!model || indexPath.row < 0) return std::nullopt;
    const auto& items = model->orderedContentItems();
    if (static_cast<std::size_t>(indexPath.row) >= items.size()) return std::nullopt;
    return items[static_cast<std::size_t>(indexPath.row)];
}

// The kind of a text row is found by comparing its text with the model's heading, then its body.
// If the two were equal, the body would appear as a second heading. An unset heading never equals
// a present text, so the application's body falls through to the body test.
const char* OVLAboutViewController::determineReuseIdentifierForIndexPath(ui::IndexPath indexPath)
{
    auto model = sectionModelAtIndex(indexPath.section);
    auto item = contentItemAtIndexPath(indexPath);
    if (!model || !item) return "";
    if (item->image) return kOVLAboutImageTableViewCellIdentifier;
    if (item->text && item->text == model->headerText) return kOVLAboutTitleTableViewCellIdentifier;
    if (item->text && item->text == model->bodyText) return kOVLAboutTextTableViewCellIdentifier;
    return "";
}

ui::TableViewCell* OVLAboutViewController::sizingCellForIndexPath(ui::IndexPath indexPath)
{
    // Held as a std::string so that == compares characters; between two char pointers it would
    // compare addresses.
    const std::string identifier = determineReuseIdentifierForIndexPath(indexPath);
    if (identifier == kOVLAboutImageTableViewCellIdentifier) return imageSizingCell_.get();
    if (identifier == kOVLAboutTitleTableViewCellIdentifier) return titleSizingCell_.get();
    if (identifier == kOVLAboutTextTableViewCellIdentifier) return textSizingCell_.get();
    return nullptr;
}

// Fills displayed cells and measuring cells alike, so a measured height fits what is later shown.
// The cell's class decides what is set, and an index path without content leaves the cell
// untouched.
void OVLAboutViewController::configureCell(ui::TableViewCell& cell, ui::IndexPath indexPath)
{
    auto model = sectionModelAtIndex(indexPath.section);
    auto item = contentItemAtIndexPath(indexPath);
    if (!model || !item) return;
    if (auto* image = dynamic_cast<OVLAboutImageTableViewCell*>(&cell)) {
        image->aboutImageView()->setImage(item->image);
        // Set for each picture row, since a reused cell may still carry the constant of another
        // section.
        image->imageViewVerticalSpaceToBottomConstraint()->setConstant(
            indexPath.section == 0 ? kFirstSectionImageBottomSpacing : OVLAboutImageTableViewCell::kBottomSpacing);
    } else if (auto* heading = dynamic_cast<OVLAboutTitleTableViewCell*>(&cell)) {
        heading->aboutTitleLabel()->setText(model->headerText.value_or(""));
    } else if (auto* body = dynamic_cast<OVLAboutTextTableViewCell*>(&cell)) {
        // The styled body is preferred; a section without one gets its plain text in the default
        // body style.
        body->aboutTextLabel()->setAttributedText(model->attributedBodyText
                                                      ? *model->attributedBodyText
                                                      : ui::AttributedString(model->bodyText.value_or(""),
                                                                             ovlDefaultBodyTextAttributes()));
    }
    cell.setBackgroundColor(ui::Color::clear());
}

// The width is set before layout because it decides where text wraps. If the content view fills a
// cell 320 wide, the body label gets 320 - 20 - 20 = 280; should its lines need 180 there, the row
// is 8 + 180 + 24 = 212 high. Rows without a measuring cell, and those that come out lower, get
// kMinimumRowHeight.
double OVLAboutViewController::heightForRowAtIndexPath(ui::IndexPath indexPath)
{
    auto* cell = sizingCellForIndexPath(indexPath);
    if (!cell) return kMinimumRowHeight;
    configureCell(*cell, indexPath);
    const double width = tableView_->bounds().width();
    cell->setBounds(ui::Rect::make(0, 0, width, cell->bounds().height()));
    cell->layoutIfNeeded();
    return std::max(kMinimumRowHeight, cell->fittingSize({width, 0}).height);
}

// The cast is unchecked and rests on viewDidLoad registering OVLSectionIndexHeaderView under this
// identifier. The header gets the top bar as its floating container, and
// didEndDisplayingHeaderView takes back both that and the entry in the set.
ui::ViewRef OVLAboutViewController::viewForHeaderInSection(int section)
{
    auto header = std::static_pointer_cast<OVLSectionIndexHeaderView>(
        tableView_->dequeueReusableHeaderFooterViewWithIdentifier(kOVLAboutSectionIndexHeaderViewIdentifier));
    auto model = sectionModelAtIndex(section);
    ui::TextAttributes attributes;
    attributes.font = ovlFindCategorySectionFont();
    attributes.foregroundColor = ovlTitleColor();
    header->titleLabel()->setAttributedText(
        ui::AttributedString(model ? foundation::uppercased(model->sectionTitle) : std::string(), attributes));
    visibleFloatingHeaderViews_.insert(header);
    header->setFloatingViewContainer(topHeaderView_);
    return header;
}

void OVLAboutViewController::didEndDisplayingHeaderView(ui::View& view)
{
    // Taking a shared pointer first keeps the header alive while the set lets go of it.
    auto header = std::static_pointer_cast<ui::View>(view.shared_from_this());
    visibleFloatingHeaderViews_.erase(header);
    if (auto floating = std::dynamic_pointer_cast<OVLFloatingHeaderView>(header)) floating->setFloatingViewContainer(nullptr);
}

void OVLAboutViewController::scrollViewDidScroll()
{
    // Adding the inset makes the distance 0 at the starting position of a first section at y 0,
    // where the offset is minus the inset.
    const double scrolled = tableView_->contentOffset().y + tableView_->contentInset().top;
    // Past the resting distance the title moves with the content: ten points more of scrolling
    // raise the constant by ten and lift the title by ten. Up to that distance it stays at its
    // resting place.
    titleLabelCenterYLayoutConstraint_->setConstant(scrolled > kTitleRestingDistance ? scrolled - kTitleMovingOffset
                                                                                     : kTitleRestingOffset);
    // Laying out at once keeps the title in step with the scroll instead of a pass behind.
    topHeaderView_->layoutIfNeeded();
    if (auto menu = tableOfContentsMenu()) menu->setNeedsSelectedIndexUpdate();
}

// Subtracting the offset brings the sections into the coordinates of the header's frame. The last
// section to overlap the header wins: at offset 500, sections spanning 0 to 540 and 540 to 900
// become -500 to 40 and 40 to 400, and with a header 64 high both overlap, so section 1 is chosen.
// With no overlap it is section 0, and a section without a menu item gives index 0.
std::size_t OVLAboutViewController::selectedIndexForTableOfContentsMenu()
{
    const double offset = tableView_->contentOffset().y;
    const ui::Rect header = topHeaderView_->frame();
    int candidate = 0;
    for (int section = 0; section < tableView_->numberOfSections(); ++section)
        if (intersects(tableView_->rectForSection(section).offsetBy(0, -offset), header)) candidate = section;
    const auto& items = tableOfContentsMenuItems();
    for (std::size_t index = 0; index < items.size(); ++index)
        if (static_cast<int>(items[index].section) == candidate) return index;
    return 0;
}

// The target leaves the section's start below the top edge by both insets together: a section at
// 900 with insets of 100 and 20 scrolls to 780. An index out of range moves nothing, but the menu
// still closes.
void OVLAboutViewController::tableOfContentsMenuDidSelectItemAtIndex(std::size_t index)
{
    const auto& items = tableOfContentsMenuItems();
    if (index < items.size()) {
        const int section = static_cast<int>(items[index].section);
        if (section < tableView_->numberOfSections()) {
            const ui::Rect rect = tableView_->rectForSection(section);
            tableView_->setContentOffset(
                {rect.minX(), rect.minY() - (tableView_->contentInset().top + tableView_->headerViewInsets().top)}, false);
        }
    }
    std::weak_ptr<OVLAboutViewController> weak = std::static_pointer_cast<OVLAboutViewController>(shared_from_this());
    // The weak capture lets the delayed call do nothing if the controller has gone by then.
    foundation::RunLoop::main().perform(shared_from_this(), kDelayedMenuClose, kMenuCloseDelay, [weak] {
        if (auto self = weak.lock()) self->closeTableOfContentsMenu();
    });
}

void OVLAboutViewController::closeTableOfContentsMenu()
{
    // Cancelling first clears closes still waiting from earlier choices, so a leftover one does
    // not shut a menu that has been opened again. The pointer must be the same target that perform
    // was given.
    foundation::RunLoop::main().cancelPerforms(shared_from_this().get());
    if (auto menu = tableOfContentsMenu()) menu->setOpen(false, true);
}

}  // namespace ovl
