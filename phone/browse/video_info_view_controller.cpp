/*
 * Shows one video's text, the show or series it comes from, and a strip of the videos that follow
 * it in its list. The current video and the list are the shared state: closures set up in
 * viewDidLoad read them afresh on each table or strip request, and changes to them lead to a
 * throttled reload. configureCell fills both the rows on screen and the hidden copies used to
 * measure heights, so the two agree. Picking a video or going back both end in leave, which
 * unwinds to the presenter or closes the screen.
 */
#include "phone/browse/video_info_view_controller.h"

#include <algorithm>

#include "phone/browse/screen_table_style.h"
#include "phone/browse/video_info_cells.h"
#include "phone/browse/video_tile_filling.h"
#include "services/data/data_store.h"
#include "services/data/object_model.h"
#include "services/data/throttled_reloading.h"
#include "platform/ui/view_search.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/foundation/string_compare.h"
#include "platform/ui/application.h"
#include "platform/ui/nib.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace ovl {

namespace {

// A theme font that is not available leaves the label's present font in place; the colour is set
// either way.
void styleLabel(ui::Label& label, const std::optional<ui::Font>& font, const ui::Color& color)
{
    if (font) label.setFont(*font);
    label.setTextColor(color);
}

}  // namespace

OVLVideoInfoViewController::~OVLVideoInfoViewController()
{
    // A throttled reload may still be waiting for this table, so it is withdrawn before the table
    // is released.
    if (tableView_) gvn_cancelPendingReload(tableView_.get());
}

// Needs the controller to be owned by a shared_ptr already: shared_from_this throws otherwise, so
// neither this nor setVideoCollection can be called from a constructor.
std::weak_ptr<OVLVideoInfoViewController> OVLVideoInfoViewController::weakSelf()
{
    return std::static_pointer_cast<OVLVideoInfoViewController>(shared_from_this());
}

// Keeps the window's orientation when it is already landscape, so the screen does not flip over on
// opening. Portrait, or having no key window, gives LandscapeLeft.
ui::InterfaceOrientation OVLVideoInfoViewController::preferredInterfaceOrientationForPresentation() const
{
    auto window = ui::Application::shared().keyWindow();
    const auto current = window ? window->interfaceOrientation() : ui::InterfaceOrientation::Portrait;
    return ui::isLandscape(current) ? current : ui::InterfaceOrientation::LandscapeLeft;
}

void OVLVideoInfoViewController::setCurrentVideoModel(const std::shared_ptr<OVLVideoModel>& video,
                                                      const std::vector<std::shared_ptr<OVLVideoModel>>& collection)
{
    // The list goes first because setVideoModel is the step that asks for the reload, and the
    // strip's content depends on both.
    setVideoCollection(collection);
    setVideoModel(video);
}

void OVLVideoInfoViewController::setVideoModel(const std::shared_ptr<OVLVideoModel>& video)
{
    if (video == videoModel_) return;
    videoModel_ = video;
    reloadData();
}

void OVLVideoInfoViewController::setVideoCollection(const std::vector<std::shared_ptr<OVLVideoModel>>& collection)
{
    // Compares the pointers in order, not the videos' contents. An identical list keeps its
    // observations; any other list drops the old ones before the new ones are added.
    if (collection == videoCollection_) return;
    for (const auto& video : videoCollection_) observer_.unobserve(video.get(), OVLObjectModel::kAggregateKey);
    videoCollection_ = collection;
    auto weak = weakSelf();
    for (const auto& video : videoCollection_) {
        if (!video) continue;
        // The callback holds only a weak reference, so observing a video does not keep a closed
        // screen alive.
        observer_.observe(video, OVLObjectModel::kAggregateKey, foundation::ObservingOptions::New,
                          [weak](const foundation::Change&) {
                              if (auto self = weak.lock()) self->reloadData();
                          });
    }
}

// Returns a copy of the videos after the current one: with A, B, C in the list and B current, the
// result is C alone. It is empty when there is no current video, when that video is last, or when
// it is not in the list. Matching is by isEqual, so another instance of the same video is still
// found.
std::vector<std::shared_ptr<OVLVideoModel>> OVLVideoInfoViewController::upNextVideos() const
{
    if (!videoModel_) return {};
    const auto at = std::find_if(videoCollection_.begin(), videoCollection_.end(),
                                 [this](const auto& video) { return video && video->isEqual(*videoModel_); });
    if (at == videoCollection_.end()) return {};
    return {std::next(at), videoCollection_.end()};
}

void OVLVideoInfoViewController::setExpandVideoDescription(bool expand)
{
    if (expand == expandVideoDescription_) return;
    expandVideoDescription_ = expand;
    // Only this row is reloaded, so opening the description leaves the strip as it is. Before the
    // view exists there is no table to refresh, and the flag alone is kept.
    if (tableView_) tableView_->reloadRowsAtIndexPaths({ui::IndexPath::forRow(DescriptionRow, 0)});
}

void OVLVideoInfoViewController::reloadData()
{
    // Before loadView there is nothing to reload; the table reads the current state when it first
    // fills.
    if (tableView_) gvn_throttledReloadData(tableView_);
}

void OVLVideoInfoViewController::loadView()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto root = ui::View::make(bounds);
    root->setBackgroundColor(ovlBaseBlackColor());
    tableView_ = ui::View::make<ui::TableView>(bounds);
    applyOVLScreenTableStyle(*tableView_);
    root->addSubview(tableView_);
    backButton = ui::View::make<ui::Button>(ui::Rect::make(10, 14, 90, 36));
    backButton->setTitle("BACK");
    backButton->setTitleColor(ovlTitleColor());
    if (auto font = ovlVideoInfoCollectionTitleFont()) backButton->titleLabel()->setFont(*font);
    // Added after the table so that it lies above the rows and stays tappable while they scroll
    // beneath it.
    root->addSubview(backButton);
    setView(root);
}

void OVLVideoInfoViewController::viewDidLoad()
{
    OVLViewController::viewDidLoad();
    // Both registrations must come before the table and Nib::first ask for these names below.
    registerOVLVideoInfoCellNibs();
    registerOVLVideoCollectionTableViewCellNib();
    tableView_->registerNib(kOVLVideoSummaryTableViewCellNib, kOVLVideoSummaryTableViewCellIdentifier);
    tableView_->registerNib(kOVLVideoDescriptionTableViewCellNib, kOVLVideoDescriptionTableViewCellIdentifier);
    tableView_->registerNib(kOVLVideoCollectionTableViewCellIdentifier, kOVLVideoCollectionTableViewCellIdentifier);
    // One cell of each kind is kept off screen purely for measuring. heightForRowAtIndexPath
    // refills it for each request, so nothing may rely on its contents between calls.
    summarySizingCell_ = std::dynamic_pointer_cast<ui::TableViewCell>(ui::Nib::first(kOVLVideoSummaryTableViewCellNib));
    descriptionSizingCell_ =
        std::dynamic_pointer_cast<ui::TableViewCell>(ui::Nib::first(kOVLVideoDescriptionTableViewCellNib));
    collectionSizingCell_ =
        std::dynamic_pointer_cast<ui::TableViewCell>(ui::Nib::first(kOVLVideoCollectionTableViewCellIdentifier));
    tableView_->setContentInset({kTopInset, 0, 0, 0});
    // The inset alone would leave the offset at 0, with the first row under the top space; the
    // negative offset starts the table scrolled fully down to its inset.
    tableView_->setContentOffset({0, -kTopInset});
    expandVideoDescription_ = false;

    // The controller owns the table, and the table stores these closures. A strong capture would
    // form a cycle and neither would be freed, so each closure locks the weak reference and falls
    // back to an empty answer or the minimum height.
    auto weak = weakSelf();
    tableView_->dataSource.numberOfSections = [](ui::TableView&) { return 1; };
    tableView_->dataSource.numberOfRowsInSection = [weak](ui::TableView&, int) {
        auto self = weak.lock();
        return self ? self->numberOfRows() : 0;
    };
    tableView_->dataSource.cellForRowAtIndexPath = [weak](ui::TableView& table, ui::IndexPath indexPath) -> ui::TableViewCellRef {
        auto self = weak.lock();
        if (!self) return nullptr;
        auto cell = table.dequeueReusableCellWithIdentifier(self->cellIdentiferForIndexPath(indexPath));
        if (cell) self->configureCell(*cell, indexPath);
        return cell;
    };
    tableView_->tableDelegate.heightForRowAtIndexPath = [weak](ui::TableView&, ui::IndexPath indexPath) {
        auto self = weak.lock();
        return self ? self->heightForRowAtIndexPath(indexPath) : kMinimumRowHeight;
    };
    tableView_->tableDelegate.didSelectRowAtIndexPath = [weak](ui::TableView&, ui::IndexPath indexPath) {
        if (auto self = weak.lock()) self->didSelectRowAtIndexPath(indexPath);
    };
    backButton->addTarget(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->backButtonTapped();
        },
        ui::ControlEventTouchUpInside);

    auto source = std::make_shared<OVLVideoCollectionTableViewCellDataSource>();
    source->numberOfItemsInSection = [weak](OVLVideoCollectionTableViewCell&, ui::CollectionView&, int) {
        auto self = weak.lock();
        return self ? static_cast<int>(self->upNextVideos().size()) : 0;
    };
    source->objectAtIndexPath = [weak](OVLVideoCollectionTableViewCell&,
                                       ui::IndexPath indexPath) -> std::shared_ptr<foundation::Object> {
        auto self = weak.lock();
        if (!self) return nullptr;
        const auto upNext = self->upNextVideos();
        // The clamp keeps a negative index from turning into a huge unsigned number; -1 is read as
        // 0. The size check then covers an empty list and an index past the end.
        const auto item = static_cast<std::size_t>(std::max(0, indexPath.item()));
        return item < upNext.size() ? upNext[item] : nullptr;
    };
    source->cellForItemAtIndexPath = [weak](OVLVideoCollectionTableViewCell&, ui::CollectionView& collection,
                                            ui::IndexPath indexPath) -> ui::CollectionViewCellRef {
        auto cell = collection.dequeueReusableCellWithReuseIdentifier(kOVLMediumVideoCollectionViewCellIdentifier, indexPath);
        auto self = weak.lock();
        auto tile = std::dynamic_pointer_cast<OVLMediumVideoCollectionViewCell>(cell);
        if (!self || !tile) return cell;
        const auto upNext = self->upNextVideos();
        const auto item = static_cast<std::size_t>(std::max(0, indexPath.item()));
        // The list can change between the strip's count and this request, since reloads are
        // throttled. An index that no longer exists gets its tile back unfilled.
        if (item >= upNext.size()) return cell;
        // A picture that cannot be had keeps its placeholder; nothing is reported.
        fillMediumVideoTile(*tile, *upNext[item], nullptr);
        // Read from the controller when the tile is made, not captured, because tileDelegate_ is
        // only assigned at the end of viewDidLoad.
        tile->delegate = self->tileDelegate_;
        return cell;
    };
    stripSource_ = source;
    stripDelegate_ = std::make_shared<OVLVideoCollectionTableViewCellDelegate>();
    auto tiles = std::make_shared<OVLVideoCollectionViewCellDelegate>();
    tiles->playButtonTapped = ovlPlayTapTo(weak);
    tileDelegate_ = tiles;
}

void OVLVideoInfoViewController::viewDidLayoutSubviews()
{
    // Only the table follows the view's size; the back button keeps the frame it got in loadView.
    tableView_->setFrame(view()->bounds());
}

void OVLVideoInfoViewController::viewWillDisappear(bool animated)
{
    OVLViewController::viewWillDisappear(animated);
    // From here on a change to a video no longer reaches reloadData. A reload already waiting is
    // left for the destructor to cancel.
    observer_.unobserveAll();
}

// Any row past the first two is the strip. sizingCellForIndexPath must make the same choice, or a
// row is measured with one kind of cell and drawn with another.
const char* OVLVideoInfoViewController::cellIdentiferForIndexPath(ui::IndexPath indexPath) const
{
    switch (indexPath.row) {
    case SummaryRow: return kOVLVideoSummaryTableViewCellIdentifier;
    case DescriptionRow: return kOVLVideoDescriptionTableViewCellIdentifier;
    default: return kOVLVideoCollectionTableViewCellIdentifier;
    }
}

ui::TableViewCellRef OVLVideoInfoViewController::sizingCellForIndexPath(ui::IndexPath indexPath) const
{
    switch (indexPath.row) {
    case SummaryRow: return summarySizingCell_;
    case DescriptionRow: return descriptionSizingCell_;
    default: return collectionSizingCell_;
    }
}

// Picks the content by the cell's own type and ignores the index path, so cells on screen and
// measuring copies go through the same code. It also runs for each height request, so work added
// here is paid for twice per row.
void OVLVideoInfoViewController::configureCell(ui::TableViewCell& cell, ui::IndexPath)
{
    if (auto* summary = dynamic_cast<OVLVideoSummaryTableViewCell*>(&cell)) {
        summary->titleLabel->setText(videoModel_ ? videoModel_->title() : "");
        styleLabel(*summary->titleLabel, ovlVideoInfoSummaryTitleFont(), ovlTitleColor());
        summary->summaryLabel->setText(videoModel_ ? videoModel_->descriptionText() : "");
        styleLabel(*summary->summaryLabel, ovlVideoInfoSummaryDescriptionFont(), ovlDescriptionColor());
        summary->setUserInteractionEnabled(false);
    } else if (auto* description = dynamic_cast<OVLVideoDescriptionTableViewCell*>(&cell)) {
        std::string parentTitle, parentDescription;
        auto store = OVLDataStore::sharedDataStore();
        if (videoModel_) {
            // The show wins over the series, which is looked up only when no show is found. With
            // neither, or with no video, the row reads "FROM: " and has no description.
            if (auto show = store->showModelForVideoModel(*videoModel_)) {
                parentTitle = show->seriesShowPresentationTitle();
                parentDescription = show->descriptionText();
            } else if (auto series = store->seriesModelForVideoModel(*videoModel_)) {
                parentTitle = series->presentationTitle();
                parentDescription = series->descriptionText();
            }
        }
        description->titleLabel->setText("FROM: " + parentTitle);
        styleLabel(*description->titleLabel, ovlVideoInfoDescriptionTitleFont(), ovlTitleColor());
        // Collapsing works by emptying the label, so the measured height shrinks along with the
        // text.
        description->descriptionLabel->setText(expandVideoDescription_ ? parentDescription : "");
        styleLabel(*description->descriptionLabel, ovlVideoInfoDescriptionTextFont(), ovlDescriptionColor());
        description->expandButton->setSelected(expandVideoDescription_);
    } else if (auto* strip = dynamic_cast<OVLVideoCollectionTableViewCell*>(&cell)) {
        strip->delegate = stripDelegate_;
        strip->setDatasource(stripSource_);
        // A recycled strip may still hold tiles for an earlier video, so it is refilled once its
        // source is in place.
        strip->collectionView->reloadData();
        strip->titleLabel->setText(foundation::uppercased("Up Next"));
        styleLabel(*strip->titleLabel, ovlVideoInfoCollectionTitleFont(), ovlTitleColor());
        strip->widthConstraint->setConstant(tableView_->frame().width());
        // Applies the new width at once, so that a measurement taken right after this call does
        // not see the old layout.
        strip->contentView()->layoutIfNeeded();
    }
}

double OVLVideoInfoViewController::heightForRowAtIndexPath(ui::IndexPath indexPath)
{
    auto cell = sizingCellForIndexPath(indexPath);
    if (!cell) return kMinimumRowHeight;
    configureCell(*cell, indexPath);
    const double width = tableView_->bounds().width();
    // The copy takes the table's width before layout because text height depends on where lines
    // wrap. The height it has at this point is only carried over.
    cell->setFrame(ui::Rect::make(0, 0, width, cell->bounds().height()));
    cell->layoutIfNeeded();
    double height = cell->fittingSize({width, 0}).height;
    // A collapsed row has no text under its title, so some of the space below is taken back: a
    // fitted height of 64 becomes 48. The minimum is applied afterwards and can raise it again.
    if (indexPath.row == DescriptionRow && !expandVideoDescription_)
        height -= OVLVideoDescriptionTableViewCell::kCollapsedCorrection;
    return height > kMinimumRowHeight ? height : kMinimumRowHeight;
}

void OVLVideoInfoViewController::didSelectRowAtIndexPath(ui::IndexPath indexPath)
{
    tableView_->deselectRowAtIndexPath(indexPath, true);
    // A second tap closes the description again. Selecting any other row only clears its
    // selection.
    if (indexPath.row == DescriptionRow) setExpandVideoDescription(!expandVideoDescription_);
}

// Finds the video by position: up from the tile to its strip, then the tile's index in that strip,
// then the same index in upNextVideos. A tile outside a strip, one the strip no longer places, or
// an index beyond the present list does nothing.
void OVLVideoInfoViewController::playButtonTapped(OVLVideoCollectionViewCell& tile)
{
    auto strip = ovl_superviewOfKindOfClass<OVLVideoCollectionTableViewCell>(tile);
    if (!strip) return;
    const auto item = strip->collectionView->indexPathForCell(&tile);
    const auto upNext = upNextVideos();
    if (!item || item->item() < 0 || static_cast<std::size_t>(item->item()) >= upNext.size()) return;
    // The choice is kept in the member as well as sent with the unwind, so it can still be read
    // from this controller afterwards.
    newlySelectedVideoModel_ = upNext[static_cast<std::size_t>(item->item())];
    leave(kUnwindOVLVideoInfoViewControllerSelectedVideo, newlySelectedVideoModel_);
}

// The null sender means that no video was chosen.
void OVLVideoInfoViewController::backButtonTapped() { leave(kUnwindOVLVideoInfoViewControllerBack, nullptr); }

void OVLVideoInfoViewController::leave(const char* unwindIdentifier, ui::ViewController::Sender sender)
{
    // The player's storyboard unwinds to it; shown on its own, the screen just closes.
    if (!performSegueWithIdentifier(unwindIdentifier, std::move(sender))) dismissViewController(true);
}

}  // namespace ovl
