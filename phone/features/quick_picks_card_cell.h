#pragma once

#include <functional>
#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/collection_view_cell.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"

namespace ovl {

class OVLQuickPicksCollectionViewCell;

// What a card tells its carousel and its screen.
struct OVLQuickPicksCardDelegate {
    // The card's content was pulled below its top (every step).
    std::function<void(OVLQuickPicksCollectionViewCell&)> didScrollDown;
    // Pushed up 75 points or more and let go: the card pops (the screen
    // puts a new video in it first), and has popped.
    std::function<void(OVLQuickPicksCollectionViewCell&)> willPop;
    std::function<void(OVLQuickPicksCollectionViewCell&)> didPop;
    std::function<void(OVLQuickPicksCollectionViewCell&)> playTapped;
    std::function<void(OVLQuickPicksCollectionViewCell&, ui::Button&)> favoriteTapped;
    std::function<void(OVLQuickPicksCollectionViewCell&, ui::Button&)> shareTapped;
};

// One card: the video's circle picture, its title, running time and "N OF
// M", and the play, share and favourite buttons, on a vertical scroll view of its
// own that may be pushed up 90 points to dismiss the card.
class OVLQuickPicksCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OVLQuickPicksCollectionViewControllerCellIdentifier";
    static constexpr double kImageSide = 151;

    OVLQuickPicksCollectionViewCell();

    OVLQuickPicksCardDelegate delegate;
    int dataModelIndex = -1;

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::View>& topImageContainerView() const { return topImageContainer_; }
    const std::shared_ptr<ui::ImageView>& topImageView() const { return topImage_; }
    const std::shared_ptr<ui::View>& lowerAreaHostView() const { return lowerArea_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<ui::Label>& durationLabel() const { return durationLabel_; }
    const std::shared_ptr<ui::Button>& playButton() const { return playButton_; }
    const std::shared_ptr<ui::Button>& favoriteButton() const { return favoriteButton_; }
    const std::shared_ptr<ui::Button>& shareButton() const { return shareButton_; }
    const std::shared_ptr<ui::ImageView>& pushToDismissImageView() const { return pushHint_; }

    // The controls' opacity; the picture keeps 0.6 + 0.4 × alpha.
    void setMixedUIAlpha(double alpha);
    double mixedUIAlpha() const { return mixedUIAlpha_; }
    // The push look for the scroll offset, and the pop on release.
    void contentDidScroll();
    void contentWillEndDragging(ui::Point& target);
    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    void pop();

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> topImageContainer_;
    std::shared_ptr<ui::ImageView> topImage_;
    std::shared_ptr<ui::View> lowerArea_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> countLabel_;
    std::shared_ptr<ui::Label> durationLabel_;
    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ui::Button> favoriteButton_;
    std::shared_ptr<ui::Button> shareButton_;
    std::shared_ptr<ui::ImageView> pushHint_;
    ui::Point pushHintCenter_;
    double mixedUIAlpha_ = 1;
    bool shouldPopAfterScroll_ = false;
};

}  // namespace ovl
