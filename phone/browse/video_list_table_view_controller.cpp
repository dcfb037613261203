/*
 * Fills a table in which each row is a strip of video tiles for one playlist. reloadData reads the
 * playlists from the data store and gives them to setPlaylistModels, which builds the row records
 * and passes them to setPlaylistDatasources; both setters move the observations from the old
 * objects to the new ones. All strips share one data source and find their record through
 * stripRows_, which the table's cell closure fills before it configures a strip. Observation stops
 * in viewDidDisappear and starts again with the reload in viewWillAppear.
 */
#include "phone/browse/video_list_table_view_controller.h"

#include <set>

#include "phone/browse/screen_header.h"
#include "phone/browse/screen_table_style.h"
#include "phone/browse/video_tile_filling.h"
#include "services/data/data_store.h"
#include "services/data/object_model.h"
#include "services/data/throttled_reloading.h"
#include "platform/ui/view_search.h"
#include "services/app/analytics_utility.h"
#include "phone/shell/menu_bar_button_item.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "phone/shell/video_player_presentation.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/nib.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/screen.h"

namespace ovl {

namespace {

// Joined into the location text that goes with each tile's image loading error.
constexpr const char* kConfigureMethod = "configureCollectionViewCell:forItemAtIndexPath:outerTableCell:";

}  // namespace

// The video list is read from playlist_, not from the parameter, which is already moved from by
// then. This relies on playlist_ being declared before videoModels_. A null playlist gives an
// empty list.
OVLPlaylistDatasource::OVLPlaylistDatasource(std::shared_ptr<OVLPlaylistModel> playlist)
    : playlist_(std::move(playlist)), videoModels_(playlist_ ? playlist_->videoModels() : decltype(videoModels_){})
{
}

OVLVideoListTableViewController::~OVLVideoListTableViewController()
{
    // A throttled reload may still be waiting for this table. The pointer is null if loadView
    // never ran.
    if (tableView_) gvn_cancelPendingReload(tableView_.get());
}

std::weak_ptr<OVLVideoListTableViewController> OVLVideoListTableViewController::weakSelf()
{
    // shared_from_this needs a shared pointer that already owns the controller, so this can't be
    // called from a constructor.
    return std::static_pointer_cast<OVLVideoListTableViewController>(shared_from_this());
}

std::string OVLVideoListTableViewController::pageName()
{
    // Needs no instance, which lets the image error closure below name the page without holding
    // the controller.
    return OVLAnalyticsUtility::pageNameForSectionName(std::string("Watch"), std::string("Recommended"));
}

void OVLVideoListTableViewController::loadView()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto root = ui::View::make(bounds);
    root->setBackgroundColor(ovlBaseBlackColor());
    tableView_ = ui::View::make<ui::TableView>(bounds);
    applyOVLScreenTableStyle(*tableView_);
    root->addSubview(tableView_);
    // The same -10 is passed again in the didScroll closure. Change both together, or the title
    // will jump at the first scroll.
    auto header = makeOVLScreenHeader(bounds.width(), kHeaderHeight, -10);
    topHeaderView = header.view;
    titleLabel = header.titleLabel;
    titleLabelCenterYLayoutConstraint = header.titleLabelCenterYLayoutConstraint;
    // Added after the table so that the header lies over the rows that scroll beneath it.
    root->addSubview(topHeaderView);
    setView(root);
}

void OVLVideoListTableViewController::viewDidLoad()
{
    OVLViewController::viewDidLoad();
    // Comes first because both the table registration and the sizing cell below refer to this nib
    // by name.
    registerOVLVideoCollectionTableViewCellNib();
    tableView_->registerNib(kOVLVideoCollectionTableViewCellIdentifier, kOVLVideoCollectionTableViewCellIdentifier);
    sizingCell_ = std::dynamic_pointer_cast<OVLVideoCollectionTableViewCell>(
        ui::Nib::first(kOVLVideoCollectionTableViewCellIdentifier));
    // The closures capture a weak pointer because the controller owns the table that stores them.
    // Each one locks it and falls back to a neutral answer, such as 0 rows, when the controller is
    // gone.
    auto weak = weakSelf();
    tableView_->dataSource.numberOfSections = [](ui::TableView&) { return 1; };
    tableView_->dataSource.numberOfRowsInSection = [weak](ui::TableView&, int) {
        auto self = weak.lock();
        return self ? static_cast<int>(self->playlistDatasources_.size()) : 0;
    };
    tableView_->dataSource.cellForRowAtIndexPath = [weak](ui::TableView& table, ui::IndexPath indexPath) -> ui::TableViewCellRef {
        auto cell = table.dequeueReusableCellWithIdentifier(kOVLVideoCollectionTableViewCellIdentifier);
        auto self = weak.lock();
        if (auto strip = std::dynamic_pointer_cast<OVLVideoCollectionTableViewCell>(cell); strip && self) {
            // The row must be noted before configureStrip, which looks up its record through
            // stripRows_. A reused strip overwrites its earlier row here. A negative row is raised
            // to 0, as the cast would otherwise turn it into a huge index.
            self->stripRows_[strip.get()] = static_cast<std::size_t>(std::max(0, indexPath.row));
            self->configureStrip(*strip);
        }
        return cell;
    };
    tableView_->tableDelegate.heightForRowAtIndexPath = [weak](ui::TableView&, ui::IndexPath indexPath) {
        auto self = weak.lock();
        return self ? self->heightForRow(indexPath) : kMinimumRowHeight;
    };
    tableView_->tableDelegate.estimatedHeightForRowAtIndexPath = [](ui::TableView&, ui::IndexPath) {
        return kEstimatedRowHeight;
    };
    tableView_->tableDelegate.willDisplayCell = [weak](ui::TableView&, ui::TableViewCell& cell, ui::IndexPath indexPath) {
        if (auto self = weak.lock()) self->stripWillDisplay(cell, indexPath);
    };
    tableView_->tableDelegate.didEndDisplayingCell = [weak](ui::TableView&, ui::TableViewCell& cell, ui::IndexPath indexPath) {
        if (auto self = weak.lock()) self->stripDidEndDisplaying(cell, indexPath);
    };
    tableView_->delegate.didScroll = [weak](ui::ScrollView& scroll) {
        auto self = weak.lock();
        if (!self) return;
        self->titleLabelCenterYLayoutConstraint->setConstant(
            ovlHeaderTitleConstant(scroll.contentOffset().y, scroll.contentInset().top, -10));
        self->topHeaderView->layoutIfNeeded();
    };
    // Rows ignore touches from the start of a drag until the table rests. A slow release ends that
    // in didEndDragging; after a flick, decelerate is true and didEndDecelerating does it instead.
    tableView_->delegate.willBeginDragging = [weak](ui::ScrollView&) {
        if (auto self = weak.lock()) self->setRowsInteractive(false);
    };
    tableView_->delegate.didEndDragging = [weak](ui::ScrollView&, bool decelerate) {
        if (auto self = weak.lock(); self && !decelerate) self->setRowsInteractive(true);
    };
    tableView_->delegate.didEndDecelerating = [weak](ui::ScrollView&) {
        if (auto self = weak.lock()) self->setRowsInteractive(true);
    };
    tableView_->setContentInset({kHeaderHeight, 0, 0, 0});
    tableView_->setScrollIndicatorInsets({kHeaderHeight, 0, 0, 0});
    // With a top inset of 80, an offset of -80 puts the first row directly below the 80 point
    // header.
    tableView_->setContentOffset({0, -kHeaderHeight});
    // The limit is two seconds, given in nanoseconds. It applies to the gvn_throttledReloadData
    // calls made for store reloads and for single video changes.
    setGvn_minimumNanosecondsBetweenThrottledReloads(tableView_, kMinimumNanosecondsBetweenReloads);
    automaticallyAdjustsScrollViewInsets = false;
    injectOVLMenuBarButtonItem(*this);
    if (auto font = ovlVideoListTitleFont()) titleLabel->setFont(*font);
    titleLabel->setTextColor(ovlTitleColor());

    // One source serves all the strips. Its closures tell the rows apart by the strip they are
    // passed, and ask recordForStrip at each call, so they follow the current records.
    auto source = std::make_shared<OVLVideoCollectionTableViewCellDataSource>();
    source->numberOfItemsInSection = [weak](OVLVideoCollectionTableViewCell& strip, ui::CollectionView&, int) {
        auto self = weak.lock();
        auto record = self ? self->recordForStrip(strip) : nullptr;
        return record ? static_cast<int>(record->videoModels().size()) : 0;
    };
    source->objectAtIndexPath = [weak](OVLVideoCollectionTableViewCell& strip,
                                       ui::IndexPath indexPath) -> std::shared_ptr<foundation::Object> {
        auto self = weak.lock();
        auto record = self ? self->recordForStrip(strip) : nullptr;
        // The index is checked against the record as it is now, since a reload may have replaced
        // it with a shorter one after the strip counted its items.
        if (!record || indexPath.item() < 0 || static_cast<std::size_t>(indexPath.item()) >= record->videoModels().size())
            return nullptr;
        return record->videoModels()[static_cast<std::size_t>(indexPath.item())];
    };
    source->cellForItemAtIndexPath = [weak](OVLVideoCollectionTableViewCell& strip, ui::CollectionView& collection,
                                            ui::IndexPath indexPath) -> ui::CollectionViewCellRef {
        auto cell = collection.dequeueReusableCellWithReuseIdentifier(kOVLMediumVideoCollectionViewCellIdentifier, indexPath);
        auto self = weak.lock();
        auto tile = std::dynamic_pointer_cast<OVLMediumVideoCollectionViewCell>(cell);
        // The dequeued cell is returned unfilled here and below, so the collection view still gets
        // a cell when there is no video for it.
        if (!self || !tile) return cell;
        auto record = self->recordForStrip(strip);
        if (!record || indexPath.item() < 0 || static_cast<std::size_t>(indexPath.item()) >= record->videoModels().size())
            return cell;
        // The failure closure captures nothing, so it can still report after the controller has
        // gone.
        fillMediumVideoTile(*tile, *record->videoModels()[static_cast<std::size_t>(indexPath.item())],
                            [](const foundation::Error& error, const std::string& url) {
                                OVLAnalyticsUtility::trackImageLoadingError(
                                    error, url, pageName(),
                                    std::string("[OVLVideoListTableViewController ") + kConfigureMethod + "]");
                            });
        // Must be set for every dequeued tile, because prepareForReuse clears it. The tile keeps a
        // weak pointer; tileDelegate_ is the owner.
        tile->delegate = self->tileDelegate_;
        return cell;
    };
    stripSource_ = source;
    stripDelegate_ = std::make_shared<OVLVideoCollectionTableViewCellDelegate>();
    auto tiles = std::make_shared<OVLVideoCollectionViewCellDelegate>();
    tiles->playButtonTapped = ovlPlayTapTo(weak);
    tileDelegate_ = tiles;
}

void OVLVideoListTableViewController::viewWillAppear(bool animated)
{
    OVLViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
    // Changes made while the screen was away went unobserved, so the playlists are read again at
    // every appearance.
    reloadData();
}

void OVLVideoListTableViewController::viewDidAppear(bool animated)
{
    OVLViewController::viewDidAppear(animated);
    tableView_->flashScrollIndicators();
    OVLAnalyticsUtility::trackStateForPage(
        pageName(), OVLAnalyticsUtility::screenLoadDictionaryWithSectionName(std::string("Watch"), std::string("Recommended")));
    showTitle();
}

void OVLVideoListTableViewController::showTitle()
{
    titleLabel->setText(foundation::uppercased(title()));
    topHeaderView->setNeedsLayout();
}

void OVLVideoListTableViewController::viewWillDisappear(bool animated)
{
    OVLViewController::viewWillDisappear(animated);
    // The HUD is shared by the whole app, and "Loading..." would otherwise stay up over the next
    // screen.
    ui::ProgressHUD::shared().dismiss();
}

void OVLVideoListTableViewController::viewDidDisappear(bool animated)
{
    OVLViewController::viewDidDisappear(animated);
    observer_.unobserveAll();
}

// Rebuilds everything from the store. It runs at each appearance and whenever an observed playlist
// changes, so it may be called from inside an observer callback.
void OVLVideoListTableViewController::reloadData()
{
    observer_.unobserveAll();
    // Setting an empty list also empties the row records, so nothing of the old state is left when
    // the store is asked.
    setPlaylistModels({});
    setPlaylistModels(OVLDataStore::sharedDataStore()->orderedRecommendedPlaylistModels());
    auto& hud = ui::ProgressHUD::shared();
    if (!playlistModels_.empty()) {
        hud.dismiss();
    } else {
        // With no playlists the HUD stays up until a later reload finds some or the screen starts
        // to disappear.
        hud.setBackgroundColor(ovlVideoLoadingIndicatorBackgroundColor());
        if (auto font = ovlVideoLoadingIndicatorFont()) hud.setFont(*font);
        hud.showWithStatus("Loading...");
    }
    // Offsets are stored by index path and not by playlist, so after a change of order they would
    // be applied to the wrong strips.
    scrollPositionDictionary_.clear();
    gvn_throttledReloadData(tableView_);
    showTitle();
}

void OVLVideoListTableViewController::setPlaylistModels(std::vector<std::shared_ptr<OVLPlaylistModel>> playlists)
{
    // Has to run before the list is replaced, while the old pointers are still at hand.
    for (const auto& playlist : playlistModels_) observer_.unobserve(playlist.get(), OVLObjectModel::kAggregateKey);
    playlistModels_ = std::move(playlists);
    auto weak = weakSelf();
    std::vector<std::shared_ptr<OVLPlaylistDatasource>> records;
    for (const auto& playlist : playlistModels_) {
        // A playlist change needs a full reload, because each record holds its own copy of the
        // video list and would not pick up added or removed videos.
        observer_.observe(playlist, OVLObjectModel::kAggregateKey, foundation::ObservingOptions::New,
                          [weak](const foundation::Change&) {
                              if (auto self = weak.lock()) self->reloadData();
                          });
        // Null playlists get no record, so rows are numbered by playlistDatasources_ and not by
        // playlistModels_. For example, the playlists A, null, B give two records, and row 1 is B.
        if (playlist) records.push_back(std::make_shared<OVLPlaylistDatasource>(playlist));
    }
    setPlaylistDatasources(std::move(records));
}

void OVLVideoListTableViewController::setPlaylistDatasources(std::vector<std::shared_ptr<OVLPlaylistDatasource>> records)
{
    // The old records own the videos named here, so this loop must come before the assignment that
    // releases them.
    for (const auto& record : playlistDatasources_)
        for (const auto& video : record->videoModels()) observer_.unobserve(video.get(), OVLObjectModel::kAggregateKey);
    playlistDatasources_ = std::move(records);
    auto weak = weakSelf();
    std::set<const OVLVideoModel*> observed;
    for (const auto& record : playlistDatasources_) {
        for (const auto& video : record->videoModels()) {
            // A video can be in several playlists. If V is in both A and B, the second insert
            // fails and V keeps a single observation, so one change calls back once.
            if (!observed.insert(video.get()).second) continue;
            observer_.observe(video, OVLObjectModel::kAggregateKey, foundation::ObservingOptions::New,
                              [weak](const foundation::Change&) {
                                  // A changed video alters the look of its tiles but not which
                                  // rows exist, so the records are kept and just the table is
                                  // reloaded.
                                  if (auto self = weak.lock()) gvn_throttledReloadData(self->tableView_);
                              });
        }
    }
}

// Finds the record for a strip by the row it was last made for. If a strip was made for row 4 and
// the list has since shrunk to 3 records, the result is null and the strip shows no videos.
std::shared_ptr<OVLPlaylistDatasource> OVLVideoListTableViewController::recordForStrip(
    OVLVideoCollectionTableViewCell& strip) const
{
    if (playlistDatasources_.empty()) return nullptr;
    const auto made = stripRows_.find(&strip);
    // The sizing cell is not entered in stripRows_, so it ends up here and is measured with the
    // first playlist.
    if (made == stripRows_.end()) return playlistDatasources_.front();
    return made->second < playlistDatasources_.size() ? playlistDatasources_[made->second] : nullptr;
}

void OVLVideoListTableViewController::configureStrip(OVLVideoCollectionTableViewCell& strip)
{
    strip.delegate = stripDelegate_;
    strip.setDatasource(stripSource_);
    // Comes after the data source is set. A reused strip would otherwise go on showing the tiles
    // of its earlier row.
    strip.collectionView->reloadData();
    auto record = recordForStrip(strip);
    std::string title = record && record->playlist() ? record->playlist()->title() : "";
    if (auto font = ovlVideoListVideoTitleFont()) strip.titleLabel->setFont(*font);
    strip.titleLabel->setTextColor(ovlTitleColor());
    strip.titleLabel->setText(foundation::uppercased(title));
}

// The index path is ignored: the sizing cell takes the first record, so rows measured with the
// same data get the same height. Without a sizing cell the answer is the minimum, 260, which is
// also the lower limit for a measured height.
double OVLVideoListTableViewController::heightForRow(ui::IndexPath)
{
    if (!sizingCell_) return kMinimumRowHeight;
    configureStrip(*sizingCell_);
    // The cell takes the table's width before layout, so that its content is measured at the width
    // it will really have.
    sizingCell_->setFrame(ui::Rect::make(0, 0, tableView_->bounds().width(), sizingCell_->bounds().height()));
    sizingCell_->layoutIfNeeded();
    return std::max(kMinimumRowHeight, sizingCell_->fittingSize({tableView_->bounds().width(), 0}).height);
}

void OVLVideoListTableViewController::stripWillDisplay(ui::TableViewCell& cell, ui::IndexPath indexPath)
{
    auto* strip = dynamic_cast<OVLVideoCollectionTableViewCell*>(&cell);
    if (!strip) return;
    const auto stored = scrollPositionDictionary_.find(indexPath);
    // A stored offset wins. Otherwise rows 0, 1, 2 and 3 start at 0, 142, 0 and 142. The offset is
    // set on every display, because a reused strip still stands where its earlier row left it.
    const ui::Point offset = stored != scrollPositionDictionary_.end()
                                 ? stored->second
                                 : ui::Point{indexPath.row % 2 == 1 ? kOddRowOffset : 0, 0};
    strip->collectionView->setContentOffset(offset, false);
}

void OVLVideoListTableViewController::stripDidEndDisplaying(ui::TableViewCell& cell, ui::IndexPath indexPath)
{
    if (auto* strip = dynamic_cast<OVLVideoCollectionTableViewCell*>(&cell))
        scrollPositionDictionary_[indexPath] = strip->collectionView->contentOffset();
}

// The tile does not say which video it shows, so the video is found by position: up the view tree
// to the strip, from there to the item index, and then into the strip's record. If any step fails,
// the tap is ignored.
void OVLVideoListTableViewController::playButtonTapped(OVLVideoCollectionViewCell& tile)
{
    auto strip = ovl_superviewOfKindOfClass<OVLVideoCollectionTableViewCell>(tile);
    if (!strip) return;
    const auto item = strip->collectionView->indexPathForCell(&tile);
    auto record = recordForStrip(*strip);
    if (!item || !record || item->item() < 0 || static_cast<std::size_t>(item->item()) >= record->videoModels().size())
        return;
    auto video = record->videoModels()[static_cast<std::size_t>(item->item())];
    const std::string playlistTitle = record->playlist() ? record->playlist()->title() : "";
    auto store = OVLDataStore::sharedDataStore();
    OVLAnalyticsUtility::trackAction(
        "Play Video", OVLAnalyticsUtility::selectVideoDictionaryWithParentPage(
                          pageName(), playlistTitle, video, store->showModelForVideoModel(*video),
                          store->seriesModelForVideoModel(*video)));
    // The whole strip goes along with the chosen video, so the player knows the videos around it.
    presentOVLVideoPlayer(*this, video, record->videoModels(), playlistTitle, title(), true);
}

void OVLVideoListTableViewController::setRowsInteractive(bool interactive)
{
    // Changes just the subviews present at this moment. The table itself stays interactive, so the
    // drag that caused the call can go on.
    for (const auto& subview : tableView_->subviews()) subview->setUserInteractionEnabled(interactive);
}

}  // namespace ovl
