/*
 * Runs the page of a show or series: a table with header, video strip, gallery row, airings and
 * store link, and a menu for moving between entries. A new item enters through
 * setContentCollectionItem, which leads to reloadData; that drops the derived lists, watches the
 * models again, reloads the table and fetches airings and gallery, whose answers reload their own
 * sections. The derived lists are computed from item_ on first read, so code that changes item_
 * must clear them. Callbacks hold weak pointers and give empty answers once the page is gone.
 * viewWillAppear restarts the watching that viewDidDisappear stops.
 */
#include "phone/browse/show_info_view_controller.h"

#include <algorithm>

#include "phone/browse/gallery_view_controller.h"
#include "phone/browse/screen_table_style.h"
#include "phone/browse/sharing_view_controller.h"
#include "phone/browse/show_page_content.h"
#include "phone/browse/video_tile_filling.h"
#include "phone/shell/sharing_text_content_helper.h"
#include "phone/shell/storyboard_iphone.h"
#include "phone/shell/theme_attributes.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "phone/shell/video_player_presentation.h"
#include "services/app/add_to_calendar.h"
#include "services/app/analytics_utility.h"
#include "services/app/base_app_delegate.h"
#include "services/app/user_activity_keys.h"
#include "services/data/accent_colors.h"
#include "services/data/data_store.h"
#include "services/data/deep_link_url.h"
#include "services/data/throttled_reloading.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/nib.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/view_search.h"

namespace ovl {

namespace {

constexpr double kButtonSide = 44;
constexpr const char* kSectionName = "Shows";
constexpr const char* kHeaderImagePlaceholder = "loading_sunLarge";
constexpr const char* kGalleryPlaceholder = "loading_640x336";

void styleLabel(ui::Label& label, const std::optional<ui::Font>& font, const ui::Color& color)
{
    if (font) label.setFont(*font);
    label.setTextColor(color);
}

// Starts from the theme's body attributes and replaces font, colour and line spacing. An existing
// paragraph style is kept apart from its spacing; a default one is used if there is none.
ui::TextAttributes descriptionAttributes()
{
    auto attributes = ovlShowInfoBodyTextAttributes();
    attributes.font = ovlLargeVideoDescriptionFont();
    attributes.foregroundColor = ovlDescriptionColor();
    ui::ParagraphStyle paragraph = attributes.paragraphStyle.value_or(ui::ParagraphStyle{});
    paragraph.lineSpacing = 3;
    attributes.paragraphStyle = paragraph;
    return attributes;
}

// Differs from the description in colour alone, so the token has the font and line spacing of the
// text it ends.
ui::TextAttributes tokenAttributes()
{
    auto attributes = descriptionAttributes();
    attributes.foregroundColor = ovlTruncationTokenTextColor();
    return attributes;
}

// True for http or https with a host. A missing URL, another scheme or an empty host gives false,
// and storeURL then reports no link, which removes the store row.
bool isWebAddress(const std::optional<foundation::Url>& url)
{
    return url && (url->scheme() == "http" || url->scheme() == "https") && !url->host().empty();
}

std::optional<std::string> addressOf(const std::optional<foundation::Url>& url)
{
    if (!url) return std::nullopt;
    return url->absoluteString();
}

}  // namespace

OVLShowInfoViewController::OVLShowInfoViewController()
{
    // Hands over the address of the member, which is still empty. viewDidLoad fills it, because
    // the block needs weakSelf and shared_from_this does not work inside a constructor.
    declareSegueBlock(kShowOVLGalleryViewControllerShowSegue, &showOVLGalleryViewController_show);
}

OVLShowInfoViewController::~OVLShowInfoViewController()
{
    // A throttled reload may still be waiting for this table, so it is called off before the page
    // lets go of it.
    if (tableView_) gvn_cancelPendingReload(tableView_.get());
    if (userActivity_) userActivity_->invalidate();
}

// Works only while a shared_ptr owns the page, so it must not be called from the constructor or
// the destructor. Closures stored in the page's own views and members use it, since a strong
// pointer there would keep the page alive for good.
std::weak_ptr<OVLShowInfoViewController> OVLShowInfoViewController::weakSelf()
{
    return std::static_pointer_cast<OVLShowInfoViewController>(shared_from_this());
}

// The derived content, computed on first read and kept until the next reload.

const std::vector<std::shared_ptr<OVLVideoModel>>& OVLShowInfoViewController::videoCollection()
{
    // The optional records that the list was computed, even if it came out empty, so an item
    // without videos is looked up once. The returned reference is valid until clearComputedContent
    // runs; a caller that may trigger a reload must take a copy.
    if (!videoCollection_)
        videoCollection_ = item_ ? OVLDataStore::sharedDataStore()->videoModelsForContentItem(*item_)
                                 : std::vector<std::shared_ptr<OVLVideoModel>>{};
    return *videoCollection_;
}

const std::shared_ptr<OVLSeriesModel>& OVLShowInfoViewController::currentSeriesModel()
{
    // Two kinds of empty meet here: an empty optional means not looked up yet, while a null
    // pointer inside it means looked up and no series found. The test is on the optional, so a
    // missing series is not searched for again.
    if (!currentSeriesModel_) currentSeriesModel_ = ovlShowPageCurrentSeries(item_, *OVLDataStore::sharedDataStore());
    return *currentSeriesModel_;
}

const std::vector<std::shared_ptr<OVLContentItem>>& OVLShowInfoViewController::sortedContentModels()
{
    if (!sortedContentModels_) {
        // Builds on currentSeriesModel. Without a series the helper is given an empty list of
        // shows, because there is nothing to ask the store with.
        const auto& series = currentSeriesModel();
        sortedContentModels_ = ovlShowPageSortedContentModels(
            series, series ? OVLDataStore::sharedDataStore()->showModelsForSeriesModel(*series) : ShowList{});
    }
    return *sortedContentModels_;
}

// Derived from sortedContentModels; an entry's section is used by didSelectMenuItemAtIndex as an
// index into that list, so both have to come from the same state.
const std::vector<OVLTableOfContentsMenuItem>& OVLShowInfoViewController::tableOfContentsMenuItems()
{
    if (!tableOfContentsMenuItems_) tableOfContentsMenuItems_ = ovlShowPageMenuItems(sortedContentModels());
    return *tableOfContentsMenuItems_;
}

// Gives a link for shows only; a series has none. It is read afresh each time, for the row count
// and again at the tap.
std::optional<std::string> OVLShowInfoViewController::storeURL() const
{
    auto show = std::dynamic_pointer_cast<OVLShowModel>(item_);
    if (!show) return std::nullopt;
    const auto url = show->iTunesStoreURL();
    return isWebAddress(url) ? addressOf(url) : std::nullopt;
}

// Each list builds on another, series to sorted entries to menu items, so they are dropped
// together. Clearing only one would leave the menu pointing into an older list.
void OVLShowInfoViewController::clearComputedContent()
{
    videoCollection_.reset();
    currentSeriesModel_.reset();
    sortedContentModels_.reset();
    tableOfContentsMenuItems_.reset();
}

// Analytics names.

std::shared_ptr<OVLShowModel> OVLShowInfoViewController::trackingShow() const
{
    return std::dynamic_pointer_cast<OVLShowModel>(item_);
}

std::shared_ptr<OVLSeriesModel> OVLShowInfoViewController::trackingSeries() const
{
    // A show reports the series it belongs to, or null without one; a series reports itself.
    // trackingShow is null for a series, so the two together tell analytics which kind of page
    // this is.
    if (auto show = trackingShow())
        return show->hasSeries() ? OVLDataStore::sharedDataStore()->seriesModelForShowModel(*show) : nullptr;
    return std::dynamic_pointer_cast<OVLSeriesModel>(item_);
}

std::optional<std::string> OVLShowInfoViewController::trackingShowName() const
{
    return OVLAnalyticsUtility::determineTrackingShowNameWithSeriesModel(trackingSeries(), trackingShow());
}

std::string OVLShowInfoViewController::trackingEpisodeName() const
{
    return OVLAnalyticsUtility::determineTrackingEpisodeNameWithSeriesModel(trackingSeries(), trackingShow());
}

std::string OVLShowInfoViewController::trackingPageName() const
{
    const std::string episode = trackingEpisodeName();
    // An episode name that is empty or "0" counts as none, and the page name is then made from the
    // section and the show alone.
    if (episode.empty() || episode == "0")
        return OVLAnalyticsUtility::pageNameForSectionName(std::string(kSectionName), trackingShowName());
    return OVLAnalyticsUtility::pageNameForSectionName(std::string(kSectionName), trackingShowName(), episode);
}

// The item.

void OVLShowInfoViewController::setContentCollectionItem(const std::shared_ptr<OVLContentItem>& item)
{
    // Compares pointers, so choosing the object already shown does nothing: no tracking, no
    // transition. A different object for the same content goes through the whole change.
    if (item == item_) return;
    shouldExpandShowInfoText_ = false;
    // Set once a series has been shown and not reset by a later show; backButtonTapped reads it to
    // decide whether going back leads to the series.
    if (std::dynamic_pointer_cast<OVLSeriesModel>(item)) hasViewedSeriesContent_ = true;
    galleryItems_.clear();
    scheduleTimeSlotModels_.clear();
    const bool hadItem = item_ != nullptr;
    // Copied before any reload, because item may refer to the cached series that backButtonTapped
    // passes in, and reloadData clears that cache. Do not read item after reloadData. The tracking
    // names below read item_, so it must be set before them too.
    item_ = item;
    OVLAnalyticsUtility::trackStateForPage(
        trackingPageName(), OVLAnalyticsUtility::screenLoadDictionaryWithSectionName(
                                std::string(kSectionName), trackingShowName(), trackingEpisodeName()));
    // With no earlier item there is nothing to fade from, and without a loaded view nothing to
    // fade, so the content is replaced directly.
    if (!hadItem || !isViewLoaded()) {
        reloadData();
        return;
    }
    if (tableOfContentsMenu_) tableOfContentsMenu_->setNeedsSelectedIndexUpdate();
    auto weak = weakSelf();
    // The reload runs inside the transition so that the old content dissolves into the new. The
    // user activity follows in the completion, when the new item is on screen.
    ui::ViewAnimation::transition(
        view(), kItemChangeCrossDissolve, ui::ViewTransition::CrossDissolve,
        [weak] {
            if (auto self = weak.lock()) self->reloadData();
        },
        [weak](bool) {
            if (auto self = weak.lock()) self->updateUserActivity();
        });
}

void OVLShowInfoViewController::reloadData()
{
    // Watching stops before the lists are dropped and starts again on the rebuilt ones. Without
    // this each reload would add another set of observers, and models of the previous item would
    // go on triggering reloads.
    observer_.unobserveAll();
    galleryItems_.clear();
    scheduleTimeSlotModels_.clear();
    clearComputedContent();
    if (tableOfContentsMenu_) tableOfContentsMenu_->setNeedsSelectedIndexUpdate();
    observeContent();
    if (tableView_) gvn_throttledReloadData(tableView_);
    if (tableOfContentsMenu_) {
        // A menu with fewer than two entries offers no choice and is hidden; an open one is closed
        // because its entries may have changed.
        tableOfContentsMenu_->setHidden(sortedContentModels().size() < 2);
        tableOfContentsMenu_->setOpen(false, false);
    }
    // An item set before the page loads is fetched when it first appears.
    if (isViewLoaded()) fetchNetworkData();
}

// Watches each entry of the series, but reacts by what the change can affect. The shown entry
// reloads the page; another entry can only alter its title in the menu, so just the menu items are
// dropped and asked for again.
void OVLShowInfoViewController::observeContent()
{
    auto weak = weakSelf();
    for (const auto& entry : sortedContentModels()) {
        const bool shown = ovlIsSameContentItem(entry, item_);
        observer_.observe(entry, OVLObjectModel::kAggregateKey, foundation::ObservingOptions::New,
                          [weak, shown](const foundation::Change&) {
                              auto self = weak.lock();
                              if (!self) return;
                              if (shown) {
                                  self->reloadData();
                                  return;
                              }
                              self->tableOfContentsMenuItems_.reset();
                              if (self->tableOfContentsMenu_) self->tableOfContentsMenu_->setNeedsSelectedIndexUpdate();
                          });
        // The videos belong to the shown item and are watched along with its entry; if no entry
        // matches item_, no video is watched.
        if (!shown) continue;
        for (const auto& video : videoCollection())
            observer_.observe(video, OVLObjectModel::kAggregateKey, foundation::ObservingOptions::New,
                              [weak](const foundation::Change&) {
                                  auto self = weak.lock();
                                  // A changed video redraws the rows but keeps the cached list.
                                  // The throttled call gathers a burst of changes, such as many
                                  // videos updated together.
                                  if (self && self->tableView_) gvn_throttledReloadData(self->tableView_);
                              });
    }
}

void OVLShowInfoViewController::fetchNetworkData()
{
    auto store = OVLDataStore::sharedDataStore();
    auto weak = weakSelf();
    // Kept to compare with item_ when an answer arrives, since the user may have moved to another
    // entry by then.
    const std::shared_ptr<OVLContentItem> requested = item_;
    auto airingsArrived = [weak, requested](const TimeSlotList& slots, const std::optional<foundation::Error>& error) {
        auto self = weak.lock();
        // An answer for an item that is no longer shown is dropped.
        if (!self || !ovlIsSameContentItem(self->item_, requested)) return;
        // An error is treated like an empty list, which takes the rows and the section header away
        // instead of leaving older airings.
        self->scheduleTimeSlotModels_ = error ? TimeSlotList{} : slots;
        // Null entries are removed here because configureScheduleCell and didSelectRowAtIndexPath
        // use the entries without a check.
        std::erase(self->scheduleTimeSlotModels_, nullptr);
        if (self->tableView_) self->tableView_->reloadSections({AiringsSection});
    };
    if (auto show = std::dynamic_pointer_cast<OVLShowModel>(item_)) {
        store->scheduleTimeSlotModelsForShowID(show->showID(), airingsArrived);
        // Without a gallery no request is made. galleryItems_ was emptied by reloadData, so the
        // gallery section then has no row.
        if (!show->hasGallery()) return;
        store->galleryModelForShowID(show->showID(), [weak, requested](const std::shared_ptr<OVLGalleryModel>& gallery,
                                                                       const std::optional<foundation::Error>&) {
            auto self = weak.lock();
            if (!self || !ovlIsSameContentItem(self->item_, requested)) return;
            // A missing gallery also empties the list. The section is reloaded in either case, so
            // its row appears or goes as the count changes.
            self->galleryItems_ = gallery ? gallery->galleryItemModels() : OVLGalleryModel::Items{};
            std::erase(self->galleryItems_, nullptr);
            if (self->tableView_) self->tableView_->reloadSections({GallerySection});
        });
    } else if (auto series = std::dynamic_pointer_cast<OVLSeriesModel>(item_)) {
        store->scheduleTimeSlotModelsForSeriesID(static_cast<std::int32_t>(series->seriesID()), airingsArrived);
    }
}

void OVLShowInfoViewController::updateUserActivity()
{
    if (userActivity_) userActivity_->invalidate();
    // Cleared before the test for an item, so a page without one is left with no activity instead
    // of a stale one.
    userActivity_.reset();
    if (!item_) return;
    const std::string type = ovl_navigateContentActivityType();
    auto activity = ui::UserActivity::make(type);
    activity->title = item_->presentationTitle();
    const auto sharing = item_->sharingURL();
    activity->webpageURL = addressOf(sharing);
    activity->eligibleForSearch = true;
    activity->eligibleForPublicIndexing = true;
    // The required key and its value are set together: naming the key as required without a value
    // would leave the activity incomplete. If the sharing link cannot be turned into a deep link,
    // the web address alone is offered.
    if (auto deepLink = ovl_parseIntoDeepLinkFromSharingURL(sharing, type)) {
        activity->requiredUserInfoKeys = {kOVLUserActivityUserInfoDeepLink};
        activity->userInfo = {{kOVLUserActivityUserInfoDeepLink, deepLink->absoluteString()}};
    }
    // Made current last, when title, address and user info are all in place.
    activity->becomeCurrent();
    userActivity_ = activity;
}

// The screen.

void OVLShowInfoViewController::loadView()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto root = ui::View::make(bounds);
    root->setBackgroundColor(ovlBaseBlackColor());
    tableView_ = ui::View::make<ui::TableView>(bounds);
    applyOVLScreenTableStyle(*tableView_);
    // The table goes in first so that the two buttons, added later, lie above it and stay put
    // while it scrolls.
    root->addSubview(tableView_);
    backButton = ui::View::make<ui::Button>(ui::Rect::make(6, 24, kButtonSide, kButtonSide));
    backButton->setImage(ui::Image::named("button_back"));
    menuButton = ui::View::make<ui::Button>(ui::Rect::make(bounds.width() - 6 - kButtonSide, 24, kButtonSide, kButtonSide));
    menuButton->setImage(ui::Image::named("button_menu"));
    menuButton->setImage(ui::Image::named("button_menu_active"), ui::ControlStateHighlighted);
    root->addSubview(backButton);
    root->addSubview(menuButton);
    setView(root);
}

void OVLShowInfoViewController::viewDidLoad()
{
    OVLViewController::viewDidLoad();
    navigationItem().setTitle(kNavigationTitle);
    // Both registrations must come before the table and the sizing cells below ask for these
    // interface files by name.
    registerOVLShowInfoCellNibs();
    registerOVLVideoCollectionTableViewCellNib();
    tableView_->registerNib(kOVLShowInfoTableViewCellNib, kOVLShowInfoTableViewCellIdentifier);
    tableView_->registerNib(kOVLVideoCollectionTableViewCellIdentifier, kOVLVideoCollectionTableViewCellIdentifier);
    tableView_->registerNib(kOVLShowInfoGalleryTableViewCellNib, kOVLShowInfoGalleryTableViewCellIdentifier);
    tableView_->registerNib(kOVLScheduleTimeSlotTableViewCellNib, kOVLScheduleTimeSlotTableViewCellIdentifier);
    tableView_->registerNib(kOVLShowInfoiTunesTableViewCellNib, kOVLShowInfoiTunesTableViewCellIdentifier);
    tableView_->registerHeaderFooterView(kOVLScheduleSectionHeaderViewIdentifier,
                                         []() -> std::shared_ptr<ui::TableViewHeaderFooterView> {
                                             return std::dynamic_pointer_cast<ui::TableViewHeaderFooterView>(
                                                 ui::Nib::first(kOVLScheduleSectionHeaderViewNib));
                                         });
    // One cell of each kind is kept outside the table just for measuring row heights. If an
    // interface file yields no cell, the pointer is null and heightForRowAtIndexPath falls back to
    // the minimum height.
    auto sizingCell = [](const char* nib) { return std::dynamic_pointer_cast<ui::TableViewCell>(ui::Nib::first(nib)); };
    showInfoSizingCell_ = sizingCell(kOVLShowInfoTableViewCellNib);
    collectionSizingCell_ = sizingCell(kOVLVideoCollectionTableViewCellIdentifier);
    gallerySizingCell_ = sizingCell(kOVLShowInfoGalleryTableViewCellNib);
    scheduleSizingCell_ = sizingCell(kOVLScheduleTimeSlotTableViewCellNib);
    iTunesSizingCell_ = sizingCell(kOVLShowInfoiTunesTableViewCellNib);

    tableOfContentsMenu_ = OVLTableOfContentsMenu::make();
    tableOfContentsMenu_->setTitle(foundation::uppercased("Episodes"));
    view()->addSubview(tableOfContentsMenu_);
    // The menu was added last and would cover the buttons, so both are raised above it again.
    view()->bringSubviewToFront(menuButton.get());
    view()->bringSubviewToFront(backButton.get());

    auto weak = weakSelf();
    backButton->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->backButtonTapped();
        },
        ui::ControlEventTouchUpInside);
    menuButton->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->menuButtonTapped();
        },
        ui::ControlEventTouchUpInside);
    // Fills the block declared in the constructor. It reads item_ and galleryItems_ when the segue
    // runs, so the gallery gets what the page shows at that moment; a destination of another class
    // is left alone.
    showOVLGalleryViewController_show = [weak](ui::StoryboardSegue& segue, const Sender&) {
        auto self = weak.lock();
        auto* gallery = dynamic_cast<OVLGalleryViewController*>(segue.destinationViewController().get());
        if (!self || !gallery) return;
        gallery->setShowModel(std::dynamic_pointer_cast<OVLShowModel>(self->item_));
        gallery->setGalleryItems(self->galleryItems_);
    };
    installTableCallbacks();
    installStripCallbacks();
    installMenuCallbacks();
}

void OVLShowInfoViewController::viewWillAppear(bool animated)
{
    OVLViewController::viewWillAppear(animated);
    auto navigation = navigationController();
    // The page draws its own back button, so the navigation bar is hidden.
    if (navigation) navigation->setNavigationBarHidden(true, animated);
    const double inset = bottomInset();
    tableView_->setContentInset({0, 0, inset, 0});
    tableView_->setScrollIndicatorInsets({0, 0, inset, 0});
    // Hidden when there is nothing to go back to: no navigation controller, an empty stack, or
    // this page at its root.
    backButton->setHidden(!navigation || navigation->viewControllers().empty() ||
                          navigation->viewControllers().front().get() == this);
    // Observers were removed when the page disappeared, so a full reload catches up with changes
    // made meanwhile, watches the models again and fetches airings and gallery anew.
    reloadData();
    updateUserActivity();
}

void OVLShowInfoViewController::viewDidDisappear(bool animated)
{
    OVLViewController::viewDidDisappear(animated);
    if (userActivity_) userActivity_->invalidate();
    userActivity_.reset();
    observer_.unobserveAll();
}

// The rows are measured against the table's width, so the table has to follow the view whenever
// its size changes.
void OVLShowInfoViewController::viewDidLayoutSubviews() { tableView_->setFrame(view()->bounds()); }

// Leaves space below the last row for the menu's header when there are entries, so that the row
// can be scrolled clear of it.
double OVLShowInfoViewController::bottomInset()
{
    return sortedContentModels().empty() ? kDefaultBottomInset
                                         : OVLTableOfContentsMenu::kHeaderHeight + kDefaultBottomInset;
}

// The number of sections is fixed and missing content shows as a section with no rows. Section
// numbers therefore stay valid for the partial reloads in fetchNetworkData.
int OVLShowInfoViewController::numberOfRowsInSection(int section)
{
    switch (section) {
    case HeaderSection: return 1;
    case VideosSection: return videoCollection().empty() ? 0 : 1;
    // A series has no gallery row even if items were present; the row also waits until the fetched
    // list holds a picture.
    case GallerySection: return std::dynamic_pointer_cast<OVLShowModel>(item_) && !galleryItems_.empty() ? 1 : 0;
    case AiringsSection: return static_cast<int>(scheduleTimeSlotModels_.size());
    case StoreSection: return storeURL() ? 1 : 0;
    default: return 0;
    }
}

void OVLShowInfoViewController::installTableCallbacks()
{
    auto weak = weakSelf();
    tableView_->dataSource.numberOfSections = [](ui::TableView&) { return static_cast<int>(kSectionCount); };
    tableView_->dataSource.numberOfRowsInSection = [weak](ui::TableView&, int section) {
        auto self = weak.lock();
        return self ? self->numberOfRowsInSection(section) : 0;
    };
    tableView_->dataSource.cellForRowAtIndexPath = [weak](ui::TableView& table, ui::IndexPath indexPath) -> ui::TableViewCellRef {
        auto self = weak.lock();
        if (!self) return nullptr;
        auto cell = table.dequeueReusableCellWithIdentifier(self->cellIdentifierForSection(indexPath.section));
        if (cell) self->configureCell(*cell, indexPath);
        return cell;
    };
    tableView_->tableDelegate.heightForRowAtIndexPath = [weak](ui::TableView&, ui::IndexPath indexPath) {
        auto self = weak.lock();
        return self ? self->heightForRowAtIndexPath(indexPath) : kMinimumRowHeight;
    };
    tableView_->tableDelegate.estimatedHeightForRowAtIndexPath = [](ui::TableView&, ui::IndexPath indexPath) {
        // One estimate for each section in section order: header, videos, gallery, airings, store.
        // A new or moved section needs its entry here too; the range check keeps other numbers
        // from reading past the array.
        static constexpr double estimates[kSectionCount] = {460, 274, 274, 28, 100};
        return indexPath.section >= 0 && indexPath.section < kSectionCount ? estimates[indexPath.section] : 100.0;
    };
    tableView_->tableDelegate.heightForHeaderInSection = [weak](ui::TableView&, int section) {
        auto self = weak.lock();
        // Height and view of the header use the same condition, airings section with at least one
        // slot. If they differed, an empty band or a header without height would result.
        return self && section == AiringsSection && !self->scheduleTimeSlotModels_.empty()
                   ? OVLScheduleSectionHeaderView::kHeight
                   : 0.0;
    };
    tableView_->tableDelegate.viewForHeaderInSection = [weak](ui::TableView& table, int section) -> ui::ViewRef {
        auto self = weak.lock();
        if (!self || section != AiringsSection || self->scheduleTimeSlotModels_.empty()) return nullptr;
        auto header = std::dynamic_pointer_cast<OVLScheduleSectionHeaderView>(
            table.dequeueReusableHeaderFooterViewWithIdentifier(kOVLScheduleSectionHeaderViewIdentifier));
        // A reused header may hold older text, so the instructions are set each time it is
        // requested.
        if (header)
            header->instructionLabel->setAttributedText(
                ui::AttributedString(kAiringsInstructions, ovlShowInfoBodyTextAttributes()));
        return header;
    };
    tableView_->tableDelegate.didSelectRowAtIndexPath = [weak](ui::TableView&, ui::IndexPath indexPath) {
        if (auto self = weak.lock()) self->didSelectRowAtIndexPath(indexPath);
    };
}

// Makes the strip's data source and delegates once and keeps them as members.
// configureCollectionCell and stripTile hand the same objects to each cell, so filling a row
// builds no new callbacks.
void OVLShowInfoViewController::installStripCallbacks()
{
    auto weak = weakSelf();
    auto source = std::make_shared<OVLVideoCollectionTableViewCellDataSource>();
    source->numberOfItemsInSection = [weak](OVLVideoCollectionTableViewCell&, ui::CollectionView&, int) {
        auto self = weak.lock();
        return self ? static_cast<int>(self->videoCollection().size()) : 0;
    };
    source->objectAtIndexPath = [weak](OVLVideoCollectionTableViewCell&,
                                       ui::IndexPath indexPath) -> std::shared_ptr<foundation::Object> {
        auto self = weak.lock();
        if (!self) return nullptr;
        const auto& videos = self->videoCollection();
        // A negative item becomes 0 before the cast, which would otherwise turn it into a huge
        // number; an item past the end gives null.
        const auto item = static_cast<std::size_t>(std::max(0, indexPath.item()));
        return item < videos.size() ? videos[item] : nullptr;
    };
    source->cellForItemAtIndexPath = [weak](OVLVideoCollectionTableViewCell&, ui::CollectionView& collection,
                                            ui::IndexPath indexPath) -> ui::CollectionViewCellRef {
        auto self = weak.lock();
        // The collection view needs a cell in any case, so a plain dequeued tile is returned when
        // the page is gone.
        return self ? self->stripTile(collection, indexPath)
                    : collection.dequeueReusableCellWithReuseIdentifier(kOVLMediumVideoCollectionViewCellIdentifier,
                                                                        indexPath);
    };
    stripSource_ = source;
    stripDelegate_ = std::make_shared<OVLVideoCollectionTableViewCellDelegate>();
    auto tiles = std::make_shared<OVLVideoCollectionViewCellDelegate>();
    tiles->playButtonTapped = ovlPlayTapTo(weak);
    tiles->favoriteButtonTapped = [weak](OVLVideoCollectionViewCell& tile, ui::Button& button) {
        if (auto self = weak.lock()) self->favoriteButtonTapped(tile, button);
    };
    tileDelegate_ = tiles;
}

void OVLShowInfoViewController::installMenuCallbacks()
{
    auto weak = weakSelf();
    tableOfContentsMenu_->datasource.numberOfItemsInTableOfContentsMenu = [weak](OVLTableOfContentsMenu&) -> long {
        auto self = weak.lock();
        return self ? static_cast<long>(self->tableOfContentsMenuItems().size()) : 0;
    };
    tableOfContentsMenu_->datasource.titleForItemAtIndex = [weak](OVLTableOfContentsMenu&, long index) -> std::string {
        auto self = weak.lock();
        // The negative test must come before the cast to an unsigned type. An index past the end,
        // possible while the list is changing, gives an empty title.
        if (!self || index < 0) return "";
        const auto& items = self->tableOfContentsMenuItems();
        return static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)].title : "";
    };
    // Worked out from item_ whenever the menu asks; this is why an item change calls
    // setNeedsSelectedIndexUpdate instead of passing an index.
    tableOfContentsMenu_->datasource.selectedIndexForTableOfContentsMenu = [weak](OVLTableOfContentsMenu&) -> std::size_t {
        auto self = weak.lock();
        return self ? ovlShowPageSelectedMenuIndex(self->tableOfContentsMenuItems(), self->item_) : 0;
    };
    tableOfContentsMenu_->delegate.didSelectItemAtIndex = [weak](OVLTableOfContentsMenu&, std::size_t index) {
        if (auto self = weak.lock()) self->didSelectMenuItemAtIndex(index);
    };
}

const char* OVLShowInfoViewController::cellIdentifierForSection(int section) const
{
    switch (section) {
    case HeaderSection: return kOVLShowInfoTableViewCellIdentifier;
    case VideosSection: return kOVLVideoCollectionTableViewCellIdentifier;
    case GallerySection: return kOVLShowInfoGalleryTableViewCellIdentifier;
    case AiringsSection: return kOVLScheduleTimeSlotTableViewCellIdentifier;
    default: return kOVLShowInfoiTunesTableViewCellIdentifier;
    }
}

// Must pair each section with the same cell class as cellIdentifierForSection, or a row would be
// measured with another row's layout.
ui::TableViewCellRef OVLShowInfoViewController::sizingCellForSection(int section) const
{
    switch (section) {
    case HeaderSection: return showInfoSizingCell_;
    case VideosSection: return collectionSizingCell_;
    case GallerySection: return gallerySizingCell_;
    case AiringsSection: return scheduleSizingCell_;
    default: return iTunesSizingCell_;
    }
}

// Fills the section's sizing cell with the row's real content, gives it the table's width and asks
// for its height. Filling comes first because the texts decide the result. At width 320, a short
// title and a description of 80 give the header 250 + 4 + 18 + 44 + 8 + 80 + 18 = 422. Zero stands
// in the target size because the height is what is wanted.
double OVLShowInfoViewController::heightForRowAtIndexPath(ui::IndexPath indexPath)
{
    auto cell = sizingCellForSection(indexPath.section);
    if (!cell) return kMinimumRowHeight;
    configureCell(*cell, indexPath);
    const double width = tableView_->bounds().width();
    cell->setFrame(ui::Rect::make(0, 0, width, cell->bounds().height()));
    cell->layoutIfNeeded();
    const double height = cell->fittingSize({width, 0}).height;
    return std::max(height, kMinimumRowHeight);
}

// Chooses by the cell's class instead of the section, so table cells and sizing cells pass through
// the same filling code and the measured content matches the shown content.
void OVLShowInfoViewController::configureCell(ui::TableViewCell& cell, ui::IndexPath indexPath)
{
    if (auto* header = dynamic_cast<OVLShowInfoTableViewCell*>(&cell))
        configureShowInfoCell(*header);
    else if (auto* strip = dynamic_cast<OVLVideoCollectionTableViewCell*>(&cell))
        configureCollectionCell(*strip);
    else if (auto* gallery = dynamic_cast<OVLShowInfoGalleryTableViewCell*>(&cell))
        configureGalleryCell(*gallery);
    else if (auto* airing = dynamic_cast<OVLScheduleTimeSlotTableViewCell*>(&cell))
        configureScheduleCell(*airing, indexPath);
    else if (auto* store = dynamic_cast<OVLShowInfoiTunesTableViewCell*>(&cell))
        configureStoreCell(*store);
    // New texts change the frames, so the cell is laid out again even if its size stays the same.
    cell.setNeedsLayout();
}

void OVLShowInfoViewController::reportImageFailure(const foundation::Error& error, const std::string& url,
                                                   const char* operation)
{
    // The page name is read when the failure arrives; after a change of item it names the item now
    // shown, while url still tells which picture failed.
    OVLAnalyticsUtility::trackImageLoadingError(error, url, trackingPageName(),
                                                "[OVLShowInfoViewController " + std::string(operation) + "]");
}

void OVLShowInfoViewController::configureShowInfoCell(OVLShowInfoTableViewCell& cell)
{
    auto weak = weakSelf();
    // The sizing cell is not displayed and the picture's height depends on the width alone, so a
    // load for it would be wasted.
    if (&cell != showInfoSizingCell_.get() && item_) {
        cell.imageLoading.load(cell.topImageView, item_->imageURLWithSize(320, 250), ui::Image::named(kHeaderImagePlaceholder),
                               [weak](const foundation::Error& error, const std::string& url) {
                                   if (auto self = weak.lock())
                                       self->reportImageFailure(error, url, "configureShowInfoCell:forRowAtIndexPath:");
                               });
    }
    cell.selectionStyle = ui::TableViewCellSelectionStyle::None;
    // The category is looked up in lower case; without an item or a matching colour the bar is
    // transparent.
    cell.accentColorView->setBackgroundColor(
        accentColorWithCategoryName(item_ ? foundation::lowercased(item_->category()) : "").value_or(ui::Color::clear()));
    // The limit drives the row's height: 80 while collapsed, 4000 when expanded. Both the sizing
    // cell and the shown cell get it here, so they agree.
    cell.setMaximumDescriptionTextHeight(shouldExpandShowInfoText_ ? OVLShowInfoTableViewCell::kExpandedDescriptionHeight
                                                                  : OVLShowInfoTableViewCell::kCollapsedDescriptionHeight);
    cell.titleLabel->setText(ovlShowPageDisplayTitle(item_));
    styleLabel(*cell.titleLabel, ovlShowInfoShowTitleFont(), ovlTitleColor());
    cell.descriptionLabel->setTruncationToken(ui::AttributedString("\u2026 [+]", tokenAttributes()));
    ui::AttributedString description(item_ ? item_->descriptionText() : "", descriptionAttributes());
    // When expanded, the closing mark is an ordinary end of the text; when collapsed, the opening
    // mark is a truncation token for text that is cut.
    if (shouldExpandShowInfoText_) description.append(ui::AttributedString(" [-]", tokenAttributes()));
    cell.descriptionLabel->setFullText(description);
    // Set on each fill because prepareForReuse drops both handlers.
    cell.textTapHandler = [weak] {
        if (auto self = weak.lock()) self->toggleShowInfoText();
    };
    cell.shareButtonHandler = [weak](ui::Button&) {
        if (auto self = weak.lock()) self->shareButtonTapped();
    };
}

void OVLShowInfoViewController::configureCollectionCell(OVLVideoCollectionTableViewCell& cell)
{
    cell.delegate = stripDelegate_;
    // The data source must be in place before reloadData below, or the strip would reload with the
    // previous one.
    cell.setDatasource(stripSource_);
    cell.collectionView->reloadData();
    cell.titleLabel->setText(foundation::uppercased("Videos"));
    styleLabel(*cell.titleLabel, ovlVideoInfoCollectionVideoTitleFont(), ovlTitleColor());
    // The strip takes its width from the table, and the layout pass below applies the new constant
    // before the cell is measured or shown.
    cell.widthConstraint->setConstant(tableView_->frame().width());
    cell.contentView()->layoutIfNeeded();
}

// Returns the dequeued cell on every path. If it is of another class or the item lies outside the
// list, it goes back unfilled.
ui::CollectionViewCellRef OVLShowInfoViewController::stripTile(ui::CollectionView& collection, ui::IndexPath indexPath)
{
    auto cell = collection.dequeueReusableCellWithReuseIdentifier(kOVLMediumVideoCollectionViewCellIdentifier, indexPath);
    auto tile = std::dynamic_pointer_cast<OVLMediumVideoCollectionViewCell>(cell);
    const auto& videos = videoCollection();
    const auto item = static_cast<std::size_t>(std::max(0, indexPath.item()));
    if (!tile || item >= videos.size()) return cell;
    auto weak = weakSelf();
    fillMediumVideoTile(*tile, *videos[item], [weak](const foundation::Error& error, const std::string& url) {
        if (auto self = weak.lock())
            self->reportImageFailure(error, url, "configureCollectionViewCell:forItemAtIndexPath:outerTableCell:");
    });
    tile->favoriteButton->setHidden(false);
    // Read from the model on each fill, since a reused tile still carries the state of its last
    // video.
    tile->favoriteButton->setSelected(videos[item]->isFavorite());
    tile->delegate = tileDelegate_;
    return cell;
}

void OVLShowInfoViewController::configureGalleryCell(OVLShowInfoGalleryTableViewCell& cell)
{
    cell.topLabel->setText(foundation::uppercased("Gallery"));
    styleLabel(*cell.topLabel, ovlShowInfoGalleryTitleFont(), ovlTitleColor());
    cell.bottomLabel->setText(ovlGalleryImageCountText(galleryItems_.size()));
    styleLabel(*cell.bottomLabel, ovlShowInfoGalleryItemCountFont(), ovlDescriptionColor());
    auto show = std::dynamic_pointer_cast<OVLShowModel>(item_);
    // The sizing cell stops here: its labels are filled because they decide the height, but it
    // needs no picture.
    if (&cell == gallerySizingCell_.get()) return;
    auto weak = weakSelf();
    cell.imageLoading.load(cell.thumbnailImageView, show ? show->galleryThumbnailURL() : std::nullopt,
                           ui::Image::named(kGalleryPlaceholder),
                           [weak](const foundation::Error& error, const std::string& url) {
                               if (auto self = weak.lock())
                                   self->reportImageFailure(error, url, "configureGalleryCell:forRowAtIndexPath:");
                           });
}

void OVLShowInfoViewController::configureScheduleCell(OVLScheduleTimeSlotTableViewCell& cell, ui::IndexPath indexPath)
{
    const auto row = static_cast<std::size_t>(std::max(0, indexPath.row));
    // The list may have shrunk since the table last counted, so a row past its end leaves the cell
    // as it is.
    if (row >= scheduleTimeSlotModels_.size()) return;
    const auto& slot = scheduleTimeSlotModels_[row];
    cell.titleLabel->setText(foundation::uppercased(slot->formattedDate() + ", " + slot->formattedTime()));
    styleLabel(*cell.titleLabel, ovlShowInfoScheduleDateTimeFont(), ovlShowInfoScheduleDateTimeColor());
}

void OVLShowInfoViewController::configureStoreCell(OVLShowInfoiTunesTableViewCell& cell)
{
    auto weak = weakSelf();
    cell.iTunesButtonHandler = [weak](ui::Button&) {
        auto self = weak.lock();
        // The link is read at the tap, not when the row is filled, so it belongs to the item shown
        // at that moment. It is opened only if the system can handle it.
        const auto url = self ? self->storeURL() : std::nullopt;
        if (url && ui::Application::shared().canOpenURL(*url)) ui::Application::shared().openURL(*url);
    };
}

// Actions.

void OVLShowInfoViewController::toggleShowInfoText()
{
    shouldExpandShowInfoText_ = !shouldExpandShowInfoText_;
    // Reloading the row makes the table measure it again with the other height limit. A new item
    // starts collapsed, because setContentCollectionItem resets the flag.
    if (tableView_) tableView_->reloadRowsAtIndexPaths({ui::IndexPath::forRow(0, HeaderSection)});
}

void OVLShowInfoViewController::didSelectRowAtIndexPath(ui::IndexPath indexPath)
{
    tableView_->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == GallerySection) {
        performSegueWithIdentifier(kShowOVLGalleryViewControllerShowSegue);
        return;
    }
    const auto row = static_cast<std::size_t>(std::max(0, indexPath.row));
    // Of the remaining rows only an airing reacts. Header, strip and store row do nothing when
    // selected; their buttons and taps have handlers of their own.
    if (indexPath.section != AiringsSection || row >= scheduleTimeSlotModels_.size() || !item_) return;
    const auto& slot = scheduleTimeSlotModels_[row];
    // Multiplied first and cut to a whole number afterwards, so fractions of a unit count: 1800
    // becomes 1,800,000. The result fits 32 bits for durations up to 2,147,483.
    const auto millis = static_cast<std::int32_t>(static_cast<std::int64_t>(slot->duration() * 1000));
    OVLAddToCalendar::addToCalendarWithTitle(ovlShowPageDisplayTitle(item_), slot->date(), millis,
                                             addressOf(item_->sharingURL()), trackingPageName(), trackingShowName(),
                                             trackingEpisodeName());
}

// Finds the video from the tile's present place instead of storing it in the tile, which may be
// reused. Gives null if the tile is not inside a strip, has no index path at the moment, or lies
// past the end of the list; the button actions then do nothing.
std::shared_ptr<OVLVideoModel> OVLShowInfoViewController::videoOfTile(OVLVideoCollectionViewCell& tile)
{
    auto strip = ovl_superviewOfKindOfClass<OVLVideoCollectionTableViewCell>(tile);
    if (!strip) return nullptr;
    const auto item = strip->collectionView->indexPathForCell(&tile);
    const auto& videos = videoCollection();
    if (!item || item->item() < 0 || static_cast<std::size_t>(item->item()) >= videos.size()) return nullptr;
    return videos[static_cast<std::size_t>(item->item())];
}

void OVLShowInfoViewController::playButtonTapped(OVLVideoCollectionViewCell& tile)
{
    auto video = videoOfTile(tile);
    if (!video) return;
    auto store = OVLDataStore::sharedDataStore();
    OVLAnalyticsUtility::trackAction(
        "Play Video", OVLAnalyticsUtility::selectVideoDictionaryWithParentPage(
                          trackingPageName(), video, store->showModelForVideoModel(*video),
                          store->seriesModelForVideoModel(*video)));
    // The whole strip goes along with the chosen video, so the player knows the list it came from.
    presentOVLVideoPlayer(*this, video, videoCollection(), std::nullopt, kNavigationTitle, true);
}

void OVLShowInfoViewController::favoriteButtonTapped(OVLVideoCollectionViewCell& tile, ui::Button& button)
{
    auto video = videoOfTile(tile);
    if (!video) return;
    // The new state is worked out before the update, which may change the model. The button gets
    // the same value at once, without waiting for a reload.
    const bool favorite = !video->isFavorite();
    OVLDataStore::sharedDataStore()->updateFavoriteForVideoModel(favorite, *video);
    button.setSelected(favorite);
}

void OVLShowInfoViewController::didSelectMenuItemAtIndex(std::size_t index)
{
    // Both lists are copied on purpose. setContentCollectionItem leads to reloadData, which clears
    // the cached lists, and a reference into them would then be dangling.
    const auto items = tableOfContentsMenuItems();
    const auto sorted = sortedContentModels();
    // The menu closes even if the index turns out to be out of range, and before the page changes.
    tableOfContentsMenu_->setOpen(false, true);
    if (index >= items.size() || items[index].section >= sorted.size()) return;
    setContentCollectionItem(sorted[items[index].section]);
    // The new entry starts at the top, wherever the previous one was scrolled to.
    tableView_->setContentOffset({0, 0});
}

void OVLShowInfoViewController::backButtonTapped()
{
    // From a show reached through its series, back first returns to the series within this same
    // page; otherwise the page itself is popped.
    if (ovlShowPageBackReturnsToSeries(currentSeriesModel(), item_, hasViewedSeriesContent_)) {
        setContentCollectionItem(currentSeriesModel());
        return;
    }
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void OVLShowInfoViewController::menuButtonTapped() { ovlMenuBarButtonItemTapped(); }

void OVLShowInfoViewController::shareButtonTapped()
{
    auto navigation = navigationController();
    if (!navigation || !item_) return;
    // Prefers the storyboard the navigation came from and falls back to the iPhone one by name. If
    // that yields no controller, or one that is not a sharing screen, nothing is presented.
    auto board = navigation->storyboard() ? navigation->storyboard() : ui::Storyboard::named(kOVLStoryboardIPhoneName);
    auto controller = board ? board->instantiateViewControllerWithIdentifier(kOVLModalSharingViewControllerIdentifier)
                            : nullptr;
    auto* sheet = dynamic_cast<OVLSharingScreen*>(controller.get());
    if (!sheet) return;
    sheet->setTrackingData(OVLAnalyticsUtility::shareSeriesOrShowDictionaryWithParentPage(trackingPageName(),
                                                                                         trackingShow(), trackingSeries()));
    auto& texts = OVLSharingTextContentHelper::sharedInstance();
    sheet->setTwitterContent(texts.twitterTextContentForShowSharing(*item_));
    sheet->setFacebookContent(texts.facebookTextContentForShowSharing(*item_));
    // An item without a sharing link passes an empty string, since the setter takes no optional.
    sheet->setSharingURL(addressOf(item_->sharingURL()).value_or(""));
    sheet->setEmailSubject(texts.emailSubjectTextContentForShowSharing(*item_));
    sheet->setEmailContent(texts.emailContentTextContentForShowSharing(*item_, ovlShowPageDisplayTitle(item_)));
    // The picture of the current screen is taken before the sheet is presented, while the page is
    // still what the navigation view shows. It is outside OVLSharingScreen's setters used above,
    // hence the second cast.
    if (auto* modal = dynamic_cast<OVLSharingViewController*>(controller.get()))
        modal->setSnapshotView(navigation->view()->snapshotView());
    controller->modalPresentationStyle = ui::ModalPresentationStyle::FullScreen;
    controller->modalTransitionStyle = ui::ModalTransitionStyle::CrossDissolve;
    // Presented last, when texts, link and tracking data have all been handed over, so the sheet
    // finds them as it loads.
    navigation->presentViewController(controller, true);
}

}  // namespace ovl
