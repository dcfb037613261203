#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "phone/browse/image_view_loading.h"
#include "phone/shell/ovl_view_controller.h"
#include "services/data/gallery_model.h"
#include "services/data/series_model.h"
#include "services/data/show_model.h"
#include "platform/ui/button.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/collection_view_cell.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/page_control.h"

namespace ovl {

inline constexpr const char* kOVLGalleryViewControllerScene = "OVLGalleryViewController";
inline constexpr const char* kOVLGalleryCollectionViewCellIdentifier = "kOVLGalleryCollectionViewCellIdentifier";

// One photo of the gallery, filling its page.
class OVLGalleryCollectionViewCell : public ui::CollectionViewCell {
public:
    OVLGalleryCollectionViewCell();
    std::shared_ptr<ui::ImageView> imageView;
    OVLImageViewLoading imageLoading;
    void layoutSubviews() override;
    void prepareForReuse() override;
};

// The full-screen landscape gallery of a show: one photo per page, a page
// indicator, a caption panel sliding in from the bottom, and buttons to
// close, to toggle the caption and to share. "Swipe Photos" is sent
// whenever another photo comes to the centre; the last photo reported is
// remembered across galleries.
class OVLGalleryViewController : public OVLViewController {
public:
    static constexpr double kCaptionSlide = 0.3;
    static constexpr double kCaptionHeight = 64;
    static constexpr const char* kPlaceholder = "loading_640x336";

    const std::shared_ptr<OVLShowModel>& showModel() const { return showModel_; }
    void setShowModel(const std::shared_ptr<OVLShowModel>& show);
    const OVLGalleryModel::Items& galleryItems() const { return galleryItems_; }
    void setGalleryItems(const OVLGalleryModel::Items& items) { galleryItems_ = items; }
    const std::shared_ptr<OVLSeriesModel>& seriesModel() const { return seriesModel_; }
    const std::string& trackingPageName() const { return trackingPageName_; }

    // The index of the photo last reported with "Swipe Photos", shared by every gallery.
    static std::optional<std::size_t>& lastReportedImageIndex();

    std::shared_ptr<ui::CollectionView> galleryCollectionView;
    std::shared_ptr<ui::PageControl> pageControl;
    std::shared_ptr<ui::View> captionView;
    std::shared_ptr<ui::Label> captionTextLabel;
    std::shared_ptr<ui::LayoutConstraint> captionViewBottomConstraint;
    std::shared_ptr<ui::Button> closeButton, infoButton, shareButton;

    std::shared_ptr<OVLGalleryItemModel> galleryItemModelAtIndex(std::size_t index) const;
    void reloadData();
    void updateCurrentPage();
    void toggleCaption();
    void showCaption(bool show);
    bool isCaptionShown() const;
    void setCaptionForImageIndex(std::size_t index);
    void closeButtonTapped();
    void shareButtonTapped();

    unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskLandscape; }
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override
    {
        return ui::InterfaceOrientation::LandscapeLeft;
    }
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    std::weak_ptr<OVLGalleryViewController> weakSelf();
    void updateTrackingInfo();
    void configureCell(OVLGalleryCollectionViewCell& cell, ui::IndexPath indexPath);

    std::shared_ptr<OVLShowModel> showModel_;
    std::shared_ptr<OVLSeriesModel> seriesModel_;
    OVLGalleryModel::Items galleryItems_;
    std::string trackingPageName_;
    bool statusBarWasHidden_ = false;
};

}  // namespace ovl
