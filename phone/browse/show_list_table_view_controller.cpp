/*
 * Runs a searchable table beneath a header into which the section headers float. loadView builds
 * the views, and viewDidLoad connects the table and the search field to this controller. A full
 * reload rebuilds the contents, resets the datasource, applies the term in the field again and
 * requests a throttled table reload, while typing goes straight to the filter or the reset.
 * Appearing starts the observation of the data store and disappearing ends it. Store changes that
 * arrive close together are merged into one reload on the main queue.
 */
#include "phone/browse/show_list_table_view_controller.h"

#include <algorithm>

#include "phone/browse/floating_section_headers_views.h"
#include "phone/browse/screen_header.h"
#include "phone/browse/screen_table_style.h"
#include "phone/browse/show_list_content.h"
#include "services/app/analytics_utility.h"
#include "services/data/data_store.h"
#include "services/data/throttled_reloading.h"
#include "phone/shell/menu_bar_button_item.h"
#include "phone/shell/neighbour_screens.h"
#include "phone/shell/theme_attributes.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/table_cell_visibility.h"

namespace ovl {

namespace {

constexpr const char* kHeaderIdentifier = "kOVLSectionIndexHeaderViewIdentifier";
constexpr double kTitleRestingOffset = -28;
constexpr double kSearchHeight = 48;

std::string noResultText(const std::string& term)
{
    // The format must contain "%@": without it find returns npos and replace throws. The term goes
    // in as plain text.
    std::string text = OVLShowListTableViewController::kNoResultFormat;
    text.replace(text.find("%@"), 2, term);
    return text;
}

}  // namespace

// The page name is worked out when a search is reported, not when the controller is made.
OVLShowListTableViewController::OVLShowListTableViewController()
    : searchReport_([this](const std::string& term) {
          OVLAnalyticsUtility::trackAction("Search", OVLAnalyticsUtility::searchDictionaryWithPageName(pageName(), term));
      })
{
}

OVLShowListTableViewController::~OVLShowListTableViewController()
{
    // A throttled reload may still be waiting for this table, so it is cancelled before the table
    // goes. The table is null if the view was never loaded.
    if (tableView_) gvn_cancelPendingReload(tableView_.get());
}

std::weak_ptr<OVLShowListTableViewController> OVLShowListTableViewController::weakShowList()
{
    // Works only while a shared pointer owns the controller, so it can't be called from the
    // constructor or the destructor.
    return std::static_pointer_cast<OVLShowListTableViewController>(shared_from_this());
}

std::string OVLShowListTableViewController::pageName() const
{
    return OVLAnalyticsUtility::pageNameForSectionName(std::string("Find"), trackingSubsectionName());
}

// Can be asked before the view is loaded, when there is no label yet.
bool OVLShowListTableViewController::isFindAlertShown() const { return alertLabel_ && !alertLabel_->isHidden(); }

void OVLShowListTableViewController::loadView()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto root = ui::View::make(bounds);
    root->setBackgroundColor(ovlBaseBlackColor());
    tableView_ = ui::View::make<OVLHeaderInsetTableView>(bounds);
    applyOVLScreenTableStyle(*tableView_);
    root->addSubview(tableView_);
    auto header = makeOVLScreenHeader(bounds.width(), kHeaderHeight, kTitleRestingOffset);
    topHeaderView_ = header.view;
    titleLabel_ = header.titleLabel;
    titleLabelCenterYLayoutConstraint_ = header.titleLabelCenterYLayoutConstraint;
    titleLabel_->setPreferredMaxLayoutWidth(bounds.width() - 98);
    // Section headers float into the header from below its bottom edge.
    topHeaderView_->setClipsToBounds(false);
    searchBarContainerView_ = ui::View::make(ui::Rect::make(0, 0, bounds.width(), kSearchHeight));
    searchTextField_ = ui::View::make<ui::TextField>(ui::Rect::make(19, 0, bounds.width() - 38, kSearchHeight - 4));
    auto line = ui::View::make(ui::Rect::make(19, kSearchHeight - 2, bounds.width() - 38, 1));
    line->setBackgroundColor(ovlSearchPlacholderTextColor());
    searchBarContainerView_->addSubview(searchTextField_);
    searchBarContainerView_->addSubview(line);
    // As the table's own header view the search bar scrolls away with the rows, and
    // applyScrollEffects fades it on the way.
    tableView_->setTableHeaderView(searchBarContainerView_);
    // Added after the table so that it lies above the rows scrolling beneath it.
    root->addSubview(topHeaderView_);
    // Starts 20 below the resting place of the search bar, so the message leaves the field free
    // for a new term.
    alertLabel_ = ui::View::make<ui::Label>(ui::Rect::make(18, kHeaderHeight + kSearchHeight + 20, bounds.width() - 36, 120));
    alertLabel_->setNumberOfLines(0);
    alertLabel_->setTextAlignment(ui::TextAlignment::Center);
    alertLabel_->setTextColor(ovlTitleColor());
    alertLabel_->setPreferredMaxLayoutWidth(bounds.width() - 36);
    if (auto font = ovlFindNoSearchResultsLabelFont()) alertLabel_->setFont(*font);
    root->addSubview(alertLabel_);
    setView(root);
}

void OVLShowListTableViewController::viewDidLoad()
{
    OVLViewController::viewDidLoad();
    injectOVLMenuBarButtonItem(*this);
    // viewWillAppear sets the insets itself, and automatic ones would interfere with them.
    automaticallyAdjustsScrollViewInsets = false;
    // The controller owns the table and the field, so a strong pointer in their callbacks would
    // form a cycle and keep all of them alive.
    auto weak = weakShowList();
    // Read once and used for both registering and dequeuing, so the identifier and the kind of
    // cell always agree.
    const bool schedule = usesScheduleCells();
    tableView_->registerCell(schedule ? kOVLShowScheduleTableViewCellIdentifier : kOVLShowListTableViewCellIdentifier,
                             [schedule] { return std::make_shared<OVLShowListTableViewCell>(schedule); });
    tableView_->registerHeaderFooterView(kHeaderIdentifier,
                                         [] { return std::make_shared<OVLSectionIndexHeaderView>(kHeaderIdentifier); });
    tableView_->rowHeight = OVLShowListTableViewCell::kRowHeight;
    tableView_->dataSource.numberOfSections = [weak](ui::TableView&) {
        auto self = weak.lock();
        return self ? self->numberOfSections() : 0;
    };
    tableView_->dataSource.numberOfRowsInSection = [weak](ui::TableView&, int section) {
        auto self = weak.lock();
        return self ? self->numberOfRowsInSection(section) : 0;
    };
    tableView_->dataSource.cellForRowAtIndexPath = [weak, schedule](ui::TableView& table,
                                                                    ui::IndexPath indexPath) -> ui::TableViewCellRef {
        auto cell = table.dequeueReusableCellWithIdentifier(schedule ? kOVLShowScheduleTableViewCellIdentifier
                                                                     : kOVLShowListTableViewCellIdentifier);
        auto row = std::dynamic_pointer_cast<OVLShowListTableViewCell>(cell);
        // The cell is returned even if the controller is gone; it is then merely left
        // unconfigured.
        if (auto self = weak.lock(); self && row) self->configureCell(*row, indexPath);
        return cell;
    };
    tableView_->tableDelegate.heightForHeaderInSection = [weak](ui::TableView&, int section) {
        auto self = weak.lock();
        // Sections without rows are kept in the data, so they get no height here and no view
        // below. That way they leave no gap in the table.
        return self && self->numberOfRowsInSection(section) > 0 ? kSectionHeaderHeight : 0.0;
    };
    tableView_->tableDelegate.viewForHeaderInSection = [weak](ui::TableView& table, int section) -> ui::ViewRef {
        auto self = weak.lock();
        if (!self || self->numberOfRowsInSection(section) == 0) return nullptr;
        auto header = std::dynamic_pointer_cast<OVLSectionIndexHeaderView>(
            table.dequeueReusableHeaderFooterViewWithIdentifier(kHeaderIdentifier));
        if (!header) return nullptr;
        header->titleLabel()->setText(foundation::uppercased(self->headerTitleForSection(section)));
        if (auto font = self->headerFont()) header->titleLabel()->setFont(*font);
        header->titleLabel()->setTextColor(ovlTitleColor());
        // Lets the section header float in the top header while it is displayed.
        // didEndDisplayingHeaderView takes the container away again.
        header->setFloatingViewContainer(self->topHeaderView_);
        return header;
    };
    tableView_->tableDelegate.didEndDisplayingHeaderView = [](ui::TableView&, ui::View& view, int) {
        // Header views are reused, so one that has left the screen must let go of the top header.
        if (auto* header = dynamic_cast<OVLFloatingHeaderView*>(&view)) header->setFloatingViewContainer(nullptr);
    };
    tableView_->tableDelegate.didSelectRowAtIndexPath = [weak](ui::TableView& table, ui::IndexPath indexPath) {
        table.deselectRowAtIndexPath(indexPath, true);
        if (auto self = weak.lock()) self->didSelectRow(indexPath);
    };
    tableView_->delegate.didScroll = [weak](ui::ScrollView&) {
        if (auto self = weak.lock()) {
            self->applyScrollEffects();
            self->didScroll();
        }
    };

    ui::TextAttributes placeholder;
    placeholder.foregroundColor = ovlSearchPlacholderTextColor();
    placeholder.font = ovlSearchFont();
    searchTextField_->setAttributedPlaceholder(ui::AttributedString(foundation::uppercased("Enter Search"), placeholder));
    searchTextField_->textColor = ovlSearchTextColor();
    if (auto font = ovlSearchFont()) searchTextField_->setFont(*font);
    searchTextField_->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    searchTextField_->returnKeyType = ui::ReturnKeyType::Search;
    // The list is already filtered at each change of the text, so the return key only has to end
    // the editing.
    searchTextField_->delegate.shouldReturn = [](ui::TextField& field) {
        field.resignFirstResponder();
        return true;
    };
    // Returning false keeps the field from clearing itself, because clearButtonTapped empties it
    // and resets the list in one go.
    searchTextField_->delegate.shouldClear = [weak](ui::TextField&) {
        if (auto self = weak.lock()) self->clearButtonTapped();
        return false;
    };
    // Listens to the start of editing as well, so entering a field that still holds a term applies
    // that term again.
    searchTextField_->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->handleSearchTextFieldChange();
        },
        ui::ControlEventEditingDidBegin | ui::ControlEventEditingChanged);
    if (auto font = ovlFindTitleFont()) titleLabel_->setFont(*font);
    hideFindAlert();
    // A newly loaded view has an empty table, so the next appearance must take the path of a first
    // one.
    hasBeenViewed_ = false;
}

void OVLShowListTableViewController::viewWillAppear(bool animated)
{
    OVLViewController::viewWillAppear(animated);
    const bool first = !hasBeenViewed_;
    // The first appearance builds the contents, and reloadData starts the observers. Later ones
    // keep the contents and restore the observers that viewWillDisappear removed.
    if (first) {
        reloadData();
    } else {
        gvn_throttledReloadData(tableView_);
        observeShowAndSeriesCollections();
        observeRows();
        datasourceDidChange();
    }
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
    // The content starts 10 above the lower edge of the header.
    const double top = topHeaderView_->frame().height() - 10;
    tableView_->setContentInset({top, 0, defaultBottomInset(), 0});
    tableView_->setScrollIndicatorInsets({top, 0, defaultBottomInset(), 0});
    tableView_->setHeaderViewInsets({kHeaderViewInsetTop, 0, 0, 0});
    // An offset of minus the inset is the topmost position. It is set on the first appearance
    // only, so coming back to the screen keeps the place scrolled to.
    if (first) tableView_->setContentOffset({0, -top});
    titleLabel_->setAttributedText(ui::AttributedString(foundation::uppercased(title()), ovlNavigationBarTitleAttributes()));
    topHeaderView_->setNeedsLayout();
}

void OVLShowListTableViewController::viewDidAppear(bool animated)
{
    OVLViewController::viewDidAppear(animated);
    // Set only once the screen has really appeared, so an appearance broken off before this still
    // counts as the first one next time.
    hasBeenViewed_ = true;
    OVLAnalyticsUtility::trackStateForPage(
        pageName(), OVLAnalyticsUtility::screenLoadDictionaryWithSectionName(std::string("Find"), trackingSubsectionName()));
}

void OVLShowListTableViewController::viewWillDisappear(bool animated)
{
    OVLViewController::viewWillDisappear(animated);
    // Each later appearance registers the observers again; leaving them in place would register
    // them twice.
    observer_.unobserveAll();
}

void OVLShowListTableViewController::observeShowAndSeriesCollections()
{
    auto weak = weakShowList();
    auto store = OVLDataStore::sharedDataStore();
    // Both collections lead to the same pending reload, so a change to both in a row rebuilds the
    // contents once.
    for (const char* key : {"allShowModels", "allSeriesModels"})
        observer_.observe(store, key, foundation::ObservingOptions::New, [weak](const foundation::Change&) {
            if (auto self = weak.lock()) self->setNeedsReload();
        });
}

void OVLShowListTableViewController::setNeedsReload()
{
    // The first change queues a block, and further changes do nothing until that block has run.
    if (reloadPending_) return;
    reloadPending_ = true;
    auto weak = weakShowList();
    foundation::MainQueue::async([weak] {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before the reload, so a change reported during it can queue another one.
        self->reloadPending_ = false;
        self->reloadData();
    });
}

void OVLShowListTableViewController::reloadData()
{
    // Without this the observers added below would pile up with each reload. It also keeps changes
    // made during the rebuild from calling back into it.
    observer_.unobserveAll();
    rebuildContents();
    // The reset must come before the filter, as it would otherwise undo the search. Filtering
    // again here keeps the user's search alive when the store changes.
    resetDatasource();
    observeShowAndSeriesCollections();
    observeRows();
    const std::string& term = searchTextField_->text();
    if (!term.empty() && !ovlIsBlankSearchTerm(term)) filterDatasourceWithSearchTerm(term);
    applyDatasource();
}

void OVLShowListTableViewController::applyDatasource()
{
    // The hook runs before the table is asked to reload, so whatever depends on the datasource is
    // up to date by then.
    datasourceDidChange();
    gvn_throttledReloadData(tableView_);
}

void OVLShowListTableViewController::filterDatasourceWithSearchTerm(const std::string& term)
{
    // Called for each keystroke, but the report itself is delayed. It is started whether or not
    // the term finds rows.
    searchReport_.initiateDelayedSearchTracking(term);
    // A result of false means that nothing was found, and the alert then names the term.
    if (filterRowsWithSearchTerm(term))
        hideFindAlert();
    else
        showFindAlertWithSearchTerm(term);
}

void OVLShowListTableViewController::handleSearchTextFieldChange()
{
    const std::string term = searchTextField_->text();
    // White space alone brings back the full list instead of an empty result.
    if (term.empty() || ovlIsBlankSearchTerm(term)) {
        resetDatasource();
        hideFindAlert();
    } else {
        filterDatasourceWithSearchTerm(term);
    }
    applyDatasource();
}

void OVLShowListTableViewController::clearButtonTapped()
{
    // The button has two uses. With text in the field it empties the field and shows the full
    // list, and the keyboard stays. With an empty field it closes the keyboard and scrolls to the
    // top, provided that there is a section.
    if (!searchTextField_->text().empty()) {
        searchTextField_->setText("");
        resetDatasource();
        applyDatasource();
    } else if (numberOfSections() > 0) {
        searchTextField_->resignFirstResponder();
        tableView_->setContentOffset({0, -tableView_->contentInset().top});
    }
    searchReport_.forgetLastSearchTerm();
    hideFindAlert();
}

void OVLShowListTableViewController::showFindAlertWithSearchTerm(const std::string& term)
{
    alertLabel_->setText(noResultText(term));
    alertLabel_->setHidden(false);
    // The label must lie above the table and the header to be seen; hideFindAlert sends it behind
    // them again.
    if (auto parent = alertLabel_->superview()) parent->bringSubviewToFront(alertLabel_.get());
}

void OVLShowListTableViewController::hideFindAlert()
{
    alertLabel_->setHidden(true);
    if (auto parent = alertLabel_->superview()) parent->sendSubviewToBack(alertLabel_.get());
}

void OVLShowListTableViewController::applyScrollEffects()
{
    // The distance scrolled from the top: at rest the offset is minus the inset, so t is 0.
    // Pulling the table down makes it negative.
    const double t = tableView_->contentOffset().y + tableView_->contentInset().top;
    const double h = searchBarContainerView_->frame().height();
    // Fades the search bar out over its own height. With h = 48, t = 12 gives 0.75 and t = 48 or
    // more gives 0; the clamp to h keeps a pulled-down table at 1.
    searchBarContainerView_->setAlpha(std::min(std::max(h - t, 0.0), h) / h);
    // The title rests at -28 until 40 has been scrolled and then moves along with the table: t =
    // 60 gives -28 + 60 - 40 = -8. Both cases meet at t = 40, so the title doesn't jump.
    titleLabelCenterYLayoutConstraint_->setConstant(t > 40 ? kTitleRestingOffset + t - 40 : kTitleRestingOffset);
    // Applies the new constant within this scroll step, so the title keeps pace with the rows.
    topHeaderView_->layoutIfNeeded();
}

ui::AttributedString OVLShowListTableViewController::highlightedTitle(const std::string& title) const
{
    ui::TextAttributes plain;
    plain.font = ovlFindVideoTitleFont();
    plain.foregroundColor = ovlTitleColor();
    ui::AttributedString text(title, plain);
    // The range counts UTF-8 bytes of the title and is passed on unchanged. An empty field gives
    // no range, and the title stays plain.
    if (auto range = ovlHighlightRange(title, searchTextField_->text())) {
        // Starts from the plain attributes so that only the colour differs and the font stays.
        ui::TextAttributes found = plain;
        found.foregroundColor = ovlSearchTextColor();
        text.addAttributes(found, ui::TextRange{range->location, range->length});
    }
    return text;
}

void OVLShowListTableViewController::loadThumbnail(OVLShowListTableViewCell& cell, const std::optional<foundation::Url>& url)
{
    // The texts are copied for the callback, so a failure can still be reported after the
    // controller is gone, and with the page the load started from.
    const std::string page = pageName();
    const std::string origin = "[" + screenClassName() + " configureCell:forRowAtIndexPath:]";
    const std::string urlText = url ? url->absoluteString() : "";
    cell.loadThumbnail(url, [page, origin, urlText](const foundation::Error& error) {
        OVLAnalyticsUtility::trackImageLoadingError(error, urlText, page, origin);
    });
}

void OVLShowListTableViewController::openShowPage(const std::string& segueIdentifier,
                                                  const std::shared_ptr<OVLContentItem>& item)
{
    performSegueWithIdentifier(segueIdentifier, item);
}

// The menu reaches the screen through these three callbacks. They hold it weakly, so an open menu
// does not keep the screen alive.
OVLSectionJumpMenu::Host OVLShowListTableViewController::sectionJumpMenuHost(const std::string& action,
                                                                             MenuTrackingDictionary dictionary)
{
    auto weak = weakShowList();
    OVLSectionJumpMenu::Host host;
    host.sectionInView = [weak]() -> std::size_t {
        auto self = weak.lock();
        if (!self) return 0;
        auto first = ovl_indexPathOfFirstCompletelyDisplayedCell(*self->tableView_);
        // Falls back to the first section when no cell is completely visible, as in an empty
        // table.
        return first ? static_cast<std::size_t>(first->section) : 0;
    };
    host.track = [weak, action, dictionary](const OVLTableOfContentsMenuItem& item) {
        if (auto self = weak.lock()) OVLAnalyticsUtility::trackAction(action, dictionary(self->pageName(), item.title));
    };
    host.jump = [weak](std::uint32_t section) {
        if (auto self = weak.lock()) self->jumpToSection(static_cast<int>(section));
    };
    return host;
}

void OVLShowListTableViewController::jumpToSection(int section)
{
    // Checked against the table's own count because the rectangle comes from the table, whose
    // reload may still be waiting.
    if (section < 0 || section >= tableView_->numberOfSections()) return;
    const ui::Rect rect = tableView_->rectForSection(section);
    // Puts the section's top edge just below both insets instead of behind the header. A section
    // at 500 with insets adding up to 100 gives the offset 400.
    tableView_->setContentOffset({rect.minX(), rect.minY() - (tableView_->contentInset().top + kHeaderViewInsetTop)});
}

}  // namespace ovl
