#pragma once

#include <memory>
#include <string>
#include <vector>

#include "phone/browse/video_collection_style.h"
#include "phone/browse/video_tile.h"
#include "services/data/video_model.h"
#include "phone/shell/ovl_view_controller.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"

namespace ovl {

inline constexpr const char* kOVLRecentlyWatchedOverlayShownUserDefaultsKey = "kOVLRecentlyWatchedOverlayShownUserDefaultsKey";

// The vertical grid of video tiles behind Featured, Full Episodes, Most
// Popular, Favorites and Recently Watched; its style picks which. While on
// screen it observes the store's collection of its style and every shown
// video, reloading (throttled) when they change. Tiles play their video in
// the phone player, toggle a favourite or open the share sheet.
class OVLVideoCollectionViewController : public OVLViewController {
public:
    using VideoList = std::vector<std::shared_ptr<OVLVideoModel>>;
    static constexpr double kHeaderHeight = 80;
    static constexpr double kRecentlyWatchedOverlayFade = 0.3;
    static constexpr double kRecentlyWatchedOverlayDisplay = 5.0;

    ~OVLVideoCollectionViewController() override;

    OVLVideoCollectionStyle style() const { return style_; }
    void setStyle(OVLVideoCollectionStyle style);
    const OVLVideoCollectionStyleInfo& styleInfo() const { return videoCollectionStyleInfo(style_); }
    const VideoList& videos() const { return videos_; }
    void reloadData();
    std::shared_ptr<OVLVideoModel> videoModelAtIndexPath(ui::IndexPath indexPath) const;
    // The analytics page name of the style: "iPhone | section | subsection".
    std::string pageName() const;
    // The class named in image-loading error origins.
    virtual std::string className() const { return "OVLVideoCollectionViewController"; }

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    std::shared_ptr<ui::View> topHeaderView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::LayoutConstraint> titleLabelCenterYLayoutConstraint;
    std::shared_ptr<ui::View> instructionsView;
    std::shared_ptr<ui::ImageView> instructionsImageView;
    std::shared_ptr<ui::View> recentlyWatchedOverlayView;
    double titleLabelYConstantOffset = -10;
    double contentInsetTopOffset = 0;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The tiles' buttons.
    void favoriteButtonTapped(OVLVideoCollectionViewCell& tile, ui::Button& button);
    void shareButtonTapped(OVLVideoCollectionViewCell& tile);
    void playButtonTapped(OVLVideoCollectionViewCell& tile);

    void showRecentlyWatchedOverlayIfNecessary();
    void hideRecentlyWatchedOverlayView();

private:
    std::weak_ptr<OVLVideoCollectionViewController> weakSelf();
    void setVideos(VideoList videos);
    VideoList readStoreCollection() const;
    void updateFavoritesEmptyState(const VideoList& list);
    void showTitle();
    ui::CollectionViewCellRef cellForItemAtIndexPath(ui::IndexPath indexPath);
    void configureCell(OVLVideoCollectionViewCell& cell, ui::IndexPath indexPath);
    std::optional<std::size_t> indexOfTile(OVLVideoCollectionViewCell& tile) const;
    void gridDidScroll();
    void setTilesInteractive(bool interactive);

    OVLVideoCollectionStyle style_ = OVLVideoCollectionStyle::Featured;
    VideoList videos_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<const OVLVideoCollectionViewCellDelegate> tileDelegate_;
    foundation::KeyValueObserver observer_;
};

// The storyboard's five scenes, one class each (named like its scene):
// each sets its style once its view has loaded.
template <OVLVideoCollectionStyle Style>
class OVLStyledVideoCollectionViewController : public OVLVideoCollectionViewController {
public:
    std::string className() const override { return videoCollectionStyleInfo(Style).sceneIdentifier; }
    void viewDidLoad() override
    {
        OVLVideoCollectionViewController::viewDidLoad();
        setStyle(Style);
    }
};
using OVLFeaturedVideosCollectionViewController = OVLStyledVideoCollectionViewController<OVLVideoCollectionStyle::Featured>;
using OVLFullEpisodeVideosCollectionViewController =
    OVLStyledVideoCollectionViewController<OVLVideoCollectionStyle::FullEpisodes>;
using OVLMostPopularVideosCollectionViewController =
    OVLStyledVideoCollectionViewController<OVLVideoCollectionStyle::MostPopular>;
using OVLFavoriteVideosCollectionViewController = OVLStyledVideoCollectionViewController<OVLVideoCollectionStyle::Favorites>;
using OVLRecentlyWatchedVideosCollectionViewController =
    OVLStyledVideoCollectionViewController<OVLVideoCollectionStyle::RecentlyWatched>;

}  // namespace ovl
