/*
 * Runs a screen that shows a grid of videos for the style it is given. loadView builds the views
 * and wires the grid, and viewDidLoad registers the tile cells and prepares the tile callbacks.
 * reloadData is the centre: it reads the store's list for the style, chooses between grid, empty
 * picture and loading notice, and observes both the list and its videos so that changes refresh
 * the screen. viewWillDisappear drops those observations and viewWillAppear restores them by
 * reloading. Tile buttons find their video through the tile's present position in the grid.
 */
#include "phone/browse/video_collection_view_controller.h"

#include "phone/browse/favorite_added_overlay_view.h"
#include "phone/browse/screen_header.h"
#include "phone/browse/video_share_sheet.h"
#include "phone/browse/video_tile_filling.h"
#include "services/data/data_store.h"
#include "services/data/object_model.h"
#include "services/data/throttled_reloading.h"
#include "services/app/analytics_utility.h"
#include "phone/shell/menu_bar_button_item.h"
#include "phone/shell/theme_attributes.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "phone/shell/video_player_presentation.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/string_compare.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/screen.h"
#include "platform/ui/tap_gesture_recognizer.h"
#include "platform/ui/view_animation.h"

namespace ovl {

namespace {

// Only text for the log line and the image error report; no method is looked up by it.
constexpr const char* kConfigureMethod = "configureCell:forItemAtIndexPath:";
constexpr const char* kOverlayHideKind = "hideRecentlyWatchedOverlayView";

std::shared_ptr<ui::Label> makeCentredLabel(const ui::Rect& frame, const std::optional<ui::Font>& font,
                                            const ui::Color& color, const std::string& text)
{
    auto label = ui::View::make<ui::Label>(frame);
    label->setNumberOfLines(0);
    label->setTextAlignment(ui::TextAlignment::Center);
    if (font) label->setFont(*font);
    label->setTextColor(color);
    label->setText(text);
    return label;
}

}  // namespace

OVLVideoCollectionViewController::~OVLVideoCollectionViewController()
{
    // A pending grid reload and the delayed overlay call are both cancelled here so that neither
    // fires for a screen that is gone. The grid exists only once loadView has run, hence the
    // check.
    if (collectionView_) gvn_cancelPendingReload(collectionView_.get());
    foundation::RunLoop::main().cancelPerforms(this);
}

std::weak_ptr<OVLVideoCollectionViewController> OVLVideoCollectionViewController::weakSelf()
{
    // shared_from_this needs a shared_ptr that already owns the screen, so this must not be called
    // from a constructor or the destructor.
    return std::static_pointer_cast<OVLVideoCollectionViewController>(shared_from_this());
}

void OVLVideoCollectionViewController::setStyle(OVLVideoCollectionStyle style)
{
    // Setting the present style again does nothing. A new style reloads at once when the view is
    // loaded; before that it is only stored, and viewWillAppear does the reload.
    if (style == style_) return;
    style_ = style;
    reloadData();
}

std::string OVLVideoCollectionViewController::pageName() const
{
    return OVLAnalyticsUtility::pageNameForSectionName(std::string(styleInfo().section),
                                                       std::string(styleInfo().subsection));
}

std::shared_ptr<OVLVideoModel> OVLVideoCollectionViewController::videoModelAtIndexPath(ui::IndexPath indexPath) const
{
    // The list is replaced at once while the grid reloads through a throttle, so the grid may
    // briefly ask for an index the list no longer has; such an index gives null. The sign is
    // checked first because a negative number cast to size_t would become huge.
    if (indexPath.item() < 0 || static_cast<std::size_t>(indexPath.item()) >= videos_.size()) return nullptr;
    return videos_[static_cast<std::size_t>(indexPath.item())];
}

void OVLVideoCollectionViewController::loadView()
{
    const ui::Rect bounds = ui::Screen::main().bounds();
    auto root = ui::View::make(bounds);
    root->setBackgroundColor(ovlBaseBlackColor());

    auto layout = std::make_shared<ui::FlowLayout>();
    layout->minimumLineSpacing = videoCollectionMinimumLineSpacing(0);
    layout->minimumInteritemSpacing = 0;
    auto weak = weakSelf();
    // Sizes are asked for item by item because Featured mixes them: index 0 gives 320 by 440,
    // index 1 gives 159 by 270. The style is read at each call, so a change of style needs no new
    // layout object.
    layout->sizeForItemAtIndexPath = [weak](ui::IndexPath indexPath) {
        auto self = weak.lock();
        const auto style = self ? self->style_ : OVLVideoCollectionStyle::Featured;
        return videoTileSize(videoTileKindAt(style, static_cast<std::size_t>(std::max(0, indexPath.item()))));
    };
    collectionView_ = ui::View::make<ui::CollectionView>(bounds, layout);
    collectionView_->setBackgroundColor(ui::Color::clear());
    collectionView_->dataSource.numberOfSections = [](ui::CollectionView&) { return 1; };
    collectionView_->dataSource.numberOfItemsInSection = [weak](ui::CollectionView&, int) {
        auto self = weak.lock();
        return self ? static_cast<int>(self->videos_.size()) : 0;
    };
    collectionView_->dataSource.cellForItemAtIndexPath = [weak](ui::CollectionView&, ui::IndexPath indexPath) {
        auto self = weak.lock();
        return self ? self->cellForItemAtIndexPath(indexPath) : nullptr;
    };
    // Tapping a tile selects nothing; play, favorite and share go through the buttons on the tile.
    collectionView_->allowsSelection = false;
    collectionView_->delegate.didScroll = [weak](ui::ScrollView&) {
        if (auto self = weak.lock()) self->gridDidScroll();
    };
    // Tiles take no touches while the grid moves. They get them back when the finger lifts if the
    // grid stops there, otherwise when it has finished decelerating.
    collectionView_->delegate.willBeginDragging = [weak](ui::ScrollView&) {
        if (auto self = weak.lock()) self->setTilesInteractive(false);
    };
    collectionView_->delegate.didEndDragging = [weak](ui::ScrollView&, bool decelerate) {
        if (auto self = weak.lock(); self && !decelerate) self->setTilesInteractive(true);
    };
    collectionView_->delegate.didEndDecelerating = [weak](ui::ScrollView&) {
        if (auto self = weak.lock()) self->setTilesInteractive(true);
    };
    root->addSubview(collectionView_);

    auto header = makeOVLScreenHeader(bounds.width(), kHeaderHeight, titleLabelYConstantOffset);
    topHeaderView = header.view;
    titleLabel = header.titleLabel;
    titleLabelCenterYLayoutConstraint = header.titleLabelCenterYLayoutConstraint;
    // Added after the grid, so the header lies above the tiles that scroll under it.
    root->addSubview(topHeaderView);

    instructionsView = ui::View::make(bounds);
    // This view spans the whole screen, so it must let touches through or it would block the
    // header and grid beneath it.
    instructionsView->setUserInteractionEnabled(false);
    instructionsImageView = ui::View::make<ui::ImageView>(
        ui::Rect::make(0, kHeaderHeight, bounds.width(), bounds.height() - kHeaderHeight));
    instructionsImageView->setContentMode(ui::ContentMode::Center);
    instructionsView->addSubview(instructionsImageView);
    root->addSubview(instructionsView);

    recentlyWatchedOverlayView = ui::View::make(bounds);
    recentlyWatchedOverlayView->setBackgroundColor(ovlOverlayDarkColor());
    recentlyWatchedOverlayView->addSubview(makeCentredLabel(ui::Rect::make(30, bounds.height() / 2 - 90, bounds.width() - 60, 70),
                                                            ovlQuickPicksOverlayMessageTitleFont(), ovlTitleColor(),
                                                            "Your recently watched videos"));
    recentlyWatchedOverlayView->addSubview(makeCentredLabel(
        ui::Rect::make(30, bounds.height() / 2 - 10, bounds.width() - 60, 90), ovlQuickPicksInstructionsFont(),
        ovlQuickPicksInstructionsTextColor(),
        "The videos you watch on this device wait for you here, newest first. Tap anywhere to continue."));
    // Stays hidden until showRecentlyWatchedOverlayIfNecessary brings it up.
    recentlyWatchedOverlayView->setHidden(true);
    root->addSubview(recentlyWatchedOverlayView);
    setView(root);
}

void OVLVideoCollectionViewController::viewDidLoad()
{
    OVLViewController::viewDidLoad();
    registerOVLVideoTileNibs();
    // Both kinds are registered under the identifiers that videoTileReuseIdentifier returns,
    // because cellForItemAtIndexPath dequeues by those.
    collectionView_->registerNib(kOVLMediumSquareVideoCollectionViewCellNib, kOVLMediumSquareVideoCellIdentifier);
    collectionView_->registerNib(kOVLLargeVideoCollectionViewCellNib, kOVLLargeVideoCellIdentifier);
    // viewWillAppear sets the grid's insets itself, so the automatic adjustment has to stay out of
    // the way.
    automaticallyAdjustsScrollViewInsets = false;
    injectOVLMenuBarButtonItem(*this);
    instructionsView->setHidden(true);
    titleLabel->setPreferredMaxLayoutWidth(view()->bounds().width() - 98);

    auto weak = weakSelf();
    // One set of callbacks serves the whole grid: configureCell hands it to each tile it fills,
    // and the tile passed back tells which one was tapped.
    auto tiles = std::make_shared<OVLVideoCollectionViewCellDelegate>();
    tiles->favoriteButtonTapped = [weak](OVLVideoCollectionViewCell& tile, ui::Button& button) {
        if (auto self = weak.lock()) self->favoriteButtonTapped(tile, button);
    };
    tiles->shareButtonTapped = [weak](OVLVideoCollectionViewCell& tile, ui::Button&) {
        if (auto self = weak.lock()) self->shareButtonTapped(tile);
    };
    tiles->playButtonTapped = ovlPlayTapTo(weak);
    tileDelegate_ = tiles;
}

void OVLVideoCollectionViewController::viewWillAppear(bool animated)
{
    OVLViewController::viewWillAppear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
    // Has to come before the insets are worked out, because it sets contentInsetTopOffset for the
    // style: 26 points for Recently Watched, 0 for the others.
    reloadData();
    const double top = topHeaderView->bounds().height() + contentInsetTopOffset;
    // A grid resting at its top keeps resting there, below the header.
    const bool atTop = collectionView_->contentOffset().y <= -collectionView_->contentInset().top + 0.5;
    // Whether the grid was at its top had to be read against the old inset, before this line
    // replaces it. A grid scrolled further down keeps its offset.
    collectionView_->setContentInset({top, 0, 0, 0});
    collectionView_->setScrollIndicatorInsets({top, 0, 0, 0});
    if (atTop) collectionView_->setContentOffset({0, -top});
    showTitle();
}

void OVLVideoCollectionViewController::viewDidAppear(bool animated)
{
    OVLViewController::viewDidAppear(animated);
    collectionView_->flashScrollIndicators();
    OVLAnalyticsUtility::trackStateForPage(pageName(), OVLAnalyticsUtility::screenLoadDictionaryWithSectionName(
                                                           std::string(styleInfo().section),
                                                           std::string(styleInfo().subsection)));
}

void OVLVideoCollectionViewController::viewWillDisappear(bool animated)
{
    OVLViewController::viewWillDisappear(animated);
    // Changes in the store no longer reload a screen that is leaving; the reload in viewWillAppear
    // sets the observers up again.
    observer_.unobserveAll();
    // The notice is a shared object, so a "Loading..." left up here could remain over the next
    // screen.
    ui::ProgressHUD::shared().dismiss();
}

OVLVideoCollectionViewController::VideoList OVLVideoCollectionViewController::readStoreCollection() const
{
    auto store = OVLDataStore::sharedDataStore();
    // Each case must return the collection that the style's storeCollectionKey names, or the
    // screen would show one list and watch another. Recently Watched leaves the switch and is
    // served by the last return.
    switch (style_) {
    case OVLVideoCollectionStyle::Featured: return store->featuredPlaylistVideoModels();
    case OVLVideoCollectionStyle::FullEpisodes: return store->fullEpisodePlaylistVideoModels();
    case OVLVideoCollectionStyle::MostPopular: return store->mostPopularPlaylistVideoModels();
    case OVLVideoCollectionStyle::Favorites: return store->favoriteVideoModels();
    case OVLVideoCollectionStyle::RecentlyWatched: break;
    }
    return store->recentlyWatchedVideoModels();
}

void OVLVideoCollectionViewController::reloadData()
{
    // Without a loaded view there is no grid or title to fill. Nothing is lost, since
    // viewWillAppear reloads.
    if (!isViewLoaded()) return;
    // Dropping all observers first keeps repeated reloads from stacking several on the same key;
    // setVideos and the end of this method add them again.
    observer_.unobserveAll();
    // Reset on each reload so that no offset of an earlier style lingers. Only Recently Watched
    // then replaces them, with -21 and 26 from its table row.
    titleLabelYConstantOffset = -10;
    contentInsetTopOffset = 0;
    const auto& info = styleInfo();
    setTitle(info.titleKey);
    VideoList list = readStoreCollection();
    if (style_ == OVLVideoCollectionStyle::Favorites) updateFavoritesEmptyState(list);
    if (style_ == OVLVideoCollectionStyle::RecentlyWatched) {
        titleLabelYConstantOffset = info.titleOffset;
        contentInsetTopOffset = info.insetOffset;
        if (list.empty()) {
            instructionsView->setHidden(false);
            instructionsImageView->setHidden(false);
            // Reading the optional unchecked relies on this style's table row having a picture.
            instructionsImageView->setImage(ui::Image::named(*info.emptyPicture));
        } else {
            instructionsView->setHidden(true);
            instructionsImageView->setHidden(true);
            showRecentlyWatchedOverlayIfNecessary();
        }
    }
    // Stored before the grid is told to reload, because the grid takes its item count and cells
    // from videos_.
    setVideos(std::move(list));
    auto& hud = ui::ProgressHUD::shared();
    // For a style with an empty picture, an empty list is a valid result and no notice is needed.
    // For the Watch styles it means the videos have yet to come, so the notice stays until a later
    // reload finds some or the screen leaves.
    if (!videos_.empty() || info.emptyPicture) {
        hud.dismiss();
    } else {
        hud.setBackgroundColor(ovlVideoLoadingIndicatorBackgroundColor());
        if (auto font = ovlVideoLoadingIndicatorFont()) hud.setFont(*font);
        hud.showWithStatus("Loading...");
    }
    gvn_throttledReloadData(collectionView_);
    auto weak = weakSelf();
    // A change only triggers a full reload, which reads the list from the store again; the
    // change's own content is not used. Each reload replaces this observer with a new one.
    observer_.observe(OVLDataStore::sharedDataStore(), info.storeCollectionKey, foundation::ObservingOptions::New,
                      [weak](const foundation::Change&) {
                          if (auto self = weak.lock()) self->reloadData();
                      });
    showTitle();
}

void OVLVideoCollectionViewController::setVideos(VideoList videos)
{
    // The comparison goes by pointer and order, so a new model object with the same content counts
    // as a different list.
    const bool same = videos.size() == videos_.size() && std::equal(videos.begin(), videos.end(), videos_.begin());
    if (!same)
        for (const auto& video : videos_) observer_.unobserve(video.get(), OVLObjectModel::kAggregateKey);
    // The old models must be unobserved before this line, while videos_ still points to them.
    videos_ = std::move(videos);
    auto weak = weakSelf();
    for (const auto& video : videos_) {
        // A change inside one video redraws the grid without reading the list again. The throttle
        // lets a burst of such changes share a reload.
        observer_.observe(video, OVLObjectModel::kAggregateKey, foundation::ObservingOptions::New,
                          [weak](const foundation::Change&) {
                              if (auto self = weak.lock()) gvn_throttledReloadData(self->collectionView_);
                          });
    }
}

void OVLVideoCollectionViewController::updateFavoritesEmptyState(const VideoList& list)
{
    // reloadData passes the list it has just read, before it is stored; favoriteButtonTapped
    // passes videos_. The decision therefore rests on the argument alone.
    if (!list.empty()) {
        instructionsView->setHidden(true);
        instructionsImageView->setHidden(true);
        return;
    }
    instructionsView->setHidden(false);
    instructionsImageView->setHidden(false);
    instructionsImageView->setImage(ui::Image::named(*styleInfo().emptyPicture));
    // Raised above the grid and the header; it takes no touches, so both stay usable underneath.
    view()->bringSubviewToFront(instructionsView.get());
}

void OVLVideoCollectionViewController::showTitle()
{
    ui::TextAttributes attributes = ovlNavigationBarTitleAttributes();
    // The theme's attributes may come without a paragraph style, in which case a default one is
    // centred. An existing style keeps its other settings.
    ui::ParagraphStyle centred = attributes.paragraphStyle.value_or(ui::ParagraphStyle{});
    centred.alignment = ui::TextAlignment::Center;
    attributes.paragraphStyle = centred;
    titleLabel->setAttributedText(ui::AttributedString(foundation::uppercased(title()), attributes));
    // Puts the title back at its resting height, from which gridDidScroll moves it.
    titleLabelCenterYLayoutConstraint->setConstant(titleLabelYConstantOffset);
}

ui::CollectionViewCellRef OVLVideoCollectionViewController::cellForItemAtIndexPath(ui::IndexPath indexPath)
{
    // The kind must be chosen exactly as in the layout's size callback, or a large tile could land
    // in a medium frame.
    const auto kind = videoTileKindAt(style_, static_cast<std::size_t>(std::max(0, indexPath.item())));
    auto cell = collectionView_->dequeueReusableCellWithReuseIdentifier(videoTileReuseIdentifier(kind), indexPath);
    if (auto tile = std::dynamic_pointer_cast<OVLVideoCollectionViewCell>(cell)) configureCell(*tile, indexPath);
    return cell;
}

void OVLVideoCollectionViewController::configureCell(OVLVideoCollectionViewCell& cell, ui::IndexPath indexPath)
{
    auto video = videoModelAtIndexPath(indexPath);
    if (!video) return;
    auto weak = weakSelf();
    OVLTileImageFailure failed = [weak](const foundation::Error& error, const std::string& url) {
        // A failure may be reported after the screen is gone; it is then dropped, since the page
        // name comes from the screen.
        auto self = weak.lock();
        if (!self) return;
        OVLAnalyticsUtility::trackImageLoadingError(error, url, self->pageName(),
                                                    "[" + self->className() + " " + kConfigureMethod + "]");
    };
    // The filler is picked by the cell's actual class, not by the style, so it fits whatever the
    // grid dequeued.
    if (auto* large = dynamic_cast<OVLLargeVideoCollectionViewCell*>(&cell)) {
        fillLargeVideoTile(*large, *video, std::move(failed));
    } else if (auto* square = dynamic_cast<OVLMediumSquareVideoCollectionViewCell*>(&cell)) {
        fillMediumSquareVideoTile(*square, *video, std::move(failed));
    } else {
        foundation::logf("-[%s %s] Unrecognized Cell %s", className().c_str(), kConfigureMethod,
                         cell.reuseIdentifier().c_str());
        // Returns before the tile callbacks are attached, so a cell of an unknown class is not
        // wired up by this call.
        return;
    }
    cell.delegate = tileDelegate_;
    cell.setNeedsLayout();
}

std::optional<std::size_t> OVLVideoCollectionViewController::indexOfTile(OVLVideoCollectionViewCell& tile) const
{
    // Looked up at the moment of the tap, because tiles are reused and the list can change under
    // them. A tile that is no longer in the grid, or whose index is past the end of the list,
    // gives no index and the tap is ignored.
    const auto indexPath = collectionView_->indexPathForCell(&tile);
    if (!indexPath || indexPath->item() < 0 || static_cast<std::size_t>(indexPath->item()) >= videos_.size())
        return std::nullopt;
    return static_cast<std::size_t>(indexPath->item());
}

void OVLVideoCollectionViewController::favoriteButtonTapped(OVLVideoCollectionViewCell& tile, ui::Button& button)
{
    const auto index = indexOfTile(tile);
    if (!index) return;
    // Copied, not referenced: the store update below may lead to a reload that replaces videos_,
    // and a reference into it would then dangle.
    auto video = videos_[*index];
    // Worked out once before the update, so that the store, the button and the tracked action
    // agree on the new state.
    const bool favorite = !video->isFavorite();
    OVLDataStore::sharedDataStore()->updateFavoriteForVideoModel(favorite, *video);
    button.setSelected(favorite);
    OVLAnalyticsUtility::trackAction(favorite ? "Favorited" : "Unfavorited",
                                     OVLAnalyticsUtility::addToFavoritesDictionaryWithParentPage(pageName(), video));
    // On the Favorites screen the list itself may have become empty or filled again. On the other
    // screens only adding a favorite, not removing one, can bring up the overlay.
    if (style_ == OVLVideoCollectionStyle::Favorites)
        updateFavoritesEmptyState(videos_);
    else if (favorite)
        displayFavoriteAddedOverlayIfNeeded(*this);
}

void OVLVideoCollectionViewController::shareButtonTapped(OVLVideoCollectionViewCell& tile)
{
    const auto index = indexOfTile(tile);
    auto navigation = navigationController();
    // The share sheet is presented from the navigation controller, so without one the tap does
    // nothing.
    if (!index || !navigation) return;
    presentVideoShareSheet(*navigation, videos_[*index], pageName());
}

void OVLVideoCollectionViewController::playButtonTapped(OVLVideoCollectionViewCell& tile)
{
    const auto index = indexOfTile(tile);
    if (!index) return;
    auto video = videos_[*index];
    presentOVLVideoPlayer(*this, video, videos_, title(), foundation::uppercased(title()), true);
    auto store = OVLDataStore::sharedDataStore();
    OVLAnalyticsUtility::trackAction(
        "Play Video", OVLAnalyticsUtility::selectVideoDictionaryWithParentPage(
                          pageName(), std::string(styleInfo().subsection), video, store->showModelForVideoModel(*video),
                          store->seriesModelForVideoModel(*video)));
}

void OVLVideoCollectionViewController::showRecentlyWatchedOverlayIfNecessary()
{
    // Reloads call this whenever the list has videos, and only this flag stops the overlay from
    // coming back. The flag is written when the overlay is hidden, not when it is shown.
    if (foundation::UserDefaults::standard().boolForKey(kOVLRecentlyWatchedOverlayShownUserDefaultsKey)) return;
    auto overlay = recentlyWatchedOverlayView;
    // A reload while the overlay is still up gets here a second time; without removing the earlier
    // recognizer one tap would run the hide twice. The loop walks a copy, since removal changes
    // the overlay's own list.
    const auto earlier = overlay->gestureRecognizers();
    for (const auto& recognizer : earlier) overlay->removeGestureRecognizer(recognizer.get());
    auto weak = weakSelf();
    auto tap = std::make_shared<ui::TapGestureRecognizer>(1);
    tap->addTarget([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->hideRecentlyWatchedOverlayView();
    });
    overlay->addGestureRecognizer(tap);
    // Made transparent before it is unhidden, so it fades in instead of flashing up.
    overlay->setAlpha(0);
    overlay->setHidden(false);
    view()->bringSubviewToFront(overlay.get());
    ui::ViewAnimation::animate(
        kRecentlyWatchedOverlayFade, [overlay] { overlay->setAlpha(1); },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            // Once faded in, the overlay hides by itself after the display time if nobody taps it.
            // This closure holds the screen strongly, unlike the others here.
            foundation::RunLoop::main().perform(self, kOverlayHideKind, kRecentlyWatchedOverlayDisplay,
                                                [self] { self->hideRecentlyWatchedOverlayView(); });
        });
}

void OVLVideoCollectionViewController::hideRecentlyWatchedOverlayView()
{
    auto overlay = recentlyWatchedOverlayView;
    // A tap and the delayed call can both end up here. When the second comes after the fade has
    // finished, it finds the overlay hidden and only writes the flag again.
    if (!overlay->isHidden()) {
        auto weak = weakSelf();
        ui::ViewAnimation::animate(
            kRecentlyWatchedOverlayFade, [overlay] { overlay->setAlpha(0); },
            [weak, overlay](bool) {
                // Hidden only when the fade is over, or the overlay would vanish at once. Hiding
                // it also stops it from catching the touches meant for the grid.
                overlay->setHidden(true);
                if (auto self = weak.lock()) self->view()->sendSubviewToBack(overlay.get());
            });
    }
    foundation::UserDefaults::standard().setBool(kOVLRecentlyWatchedOverlayShownUserDefaultsKey, true);
}

void OVLVideoCollectionViewController::gridDidScroll()
{
    // Worked out afresh from the scroll position, the top inset and the resting constant, not
    // added to the last value, so errors cannot build up over many scroll events.
    titleLabelCenterYLayoutConstraint->setConstant(ovlHeaderTitleConstant(
        collectionView_->contentOffset().y, collectionView_->contentInset().top, titleLabelYConstantOffset));
    // Applies the new constant right away, so the title keeps step with the grid instead of
    // waiting for the next layout pass.
    topHeaderView->layoutIfNeeded();
}

void OVLVideoCollectionViewController::setTilesInteractive(bool interactive)
{
    // Switches the subviews and not the grid itself, so the grid can still be dragged while its
    // tiles ignore touches.
    for (const auto& subview : collectionView_->subviews()) subview->setUserInteractionEnabled(interactive);
}

}  // namespace ovl
