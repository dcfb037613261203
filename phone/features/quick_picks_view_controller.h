#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "phone/browse/table_of_contents_menu.h"
#include "phone/features/quick_picks_card_cell.h"
#include "phone/features/quick_picks_mode_cycle_delegate.h"
#include "phone/features/quick_picks_pull.h"
#include "phone/features/quick_picks_scene.h"
#include "phone/features/quick_picks_selection.h"
#include "phone/playback/phone_player_screen.h"
#include "phone/shell/ovl_view_controller.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/timer.h"
#include "platform/sprite/scene_view.h"
#include "platform/ui/button.h"
#include "platform/ui/collection_view.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/pan_gesture_recognizer.h"

namespace ovl {

inline constexpr const char* kOVLQuickPicksViewControllerScene = "OVLQuickPicksViewController";
inline constexpr const char* kOVLQuickPicksViewControllerIntroViewedByUserKey = "kOVLQuickPicksViewControllerIntroViewedByUserKey";
inline constexpr const char* kOVLQuickPicksViewControllerPushPullTooltipPresentationCountKey =
    "kOVLQuickPicksViewControllerPushPullTooltipPresentationCountKey";

// The display modes of the screen.
enum OVLQuickPicksModeCycle : int {
    kOVLQuickPicksModeCycleShowingNothing = 0,
    kOVLQuickPicksModeCycleShowingInitialSquadron = 1,
    kOVLQuickPicksModeCycleFadingInitialSquadron = 2,
    kOVLQuickPicksModeCycleInitialSquadronDismissed = 3,
    kOVLQuickPicksModeCycleFlyingSecondSquadron = 4,
    kOVLQuickPicksModeCycleTransitioningToRealCollectionView = 5,
    kOVLQuickPicksModeCycleDisplayingRealCollectionView = 6,
    kOVLQuickPicksModeCycleReplacingNodeInRealCollectionView = 7,
    kOVLQuickPicksModeCycleReplacedNodeInRealCollectionView = 8,
    kOVLQuickPicksModeCycleReplacingEntireCollection = 9,
    kOVLQuickPicksModeCycleTransitioningFromFakeCollectionViewBackToRealCollectionView = 10,
};

// Quick Picks: five video cards of a topic on a perspective carousel over
// a scene of fireflies, a flying intro on the first visit, a topic menu at
// the bottom, a push up that replaces one card and a pull down that deals
// five more.
class OVLQuickPicksViewController : public OVLViewController {
public:
    using Completion = std::function<void()>;

    OVLQuickPicksViewController();
    ~OVLQuickPicksViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // Told of every transition between modes; the shared delegate while loading.
    std::weak_ptr<OVLQuickPicksViewControllerModeCycleDelegate> modeCycleDelegate;

    OVLQuickPicksSelection& selection() { return *selection_; }
    int mode() const { return mode_; }
    const std::shared_ptr<OVLMyScene>& scene() const { return scene_; }
    sprite::SceneView& sceneView() { return *sceneView_; }
    // The carousel's collection view while it shows.
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ui::View>& fakeCollectionView() const { return fake_; }
    const std::shared_ptr<OVLTableOfContentsMenu>& tableOfContentsMenu() const { return menu_; }
    const std::shared_ptr<ui::Button>& letsGoButton() const { return letsGoButton_; }
    const std::shared_ptr<ui::View>& overlayView() const { return overlay_; }
    const std::shared_ptr<ui::Label>& overlayMessageLabel() const { return overlayMessage_; }
    const std::shared_ptr<ui::ImageView>& pullForFiveMoreImageView() const { return pullHint_; }
    bool hasShownRealCollectionView() const { return hasShownRealCollectionView_; }
    std::shared_ptr<OVLQuickPicksCollectionViewCell> centralCell() const;

    void letsGoButtonTapped();
    void openTableOfContentsMenu();
    void closeTableOfContentsMenu();
    void selectTopicAtIndex(std::size_t index);
    void transitionToMode(int mode, Completion completion = {});
    void toggleCollectionViewVisible(double duration = 0, Completion completion = {});

    // The pull for five more: begins when the central card is pulled below
    // its top, follows the finger down, and on release either deals five new
    // cards (140 points or more) or springs back.
    void startPull();
    void translateDownwardPan(double dy);
    void endPull();
    bool isPulling() const { return frozen_; }
    double pullDistance() const;

    void playCardAtIndex(std::size_t index);
    void shareCardAtIndex(std::size_t index);
    // The player is closing with the video at that index of the cards
    // playing last: the carousel comes back and scrolls to its card at the
    // next layout.
    void willCloseVideoPlayer(int lastActiveVideoIndex);
    ui::ImageRef squadronImageForItemAtIndex(std::size_t index);
    void presentMessageOverlay(const std::string& title, const std::string& message);
    void hideOverlayView(bool animated);

private:
    std::weak_ptr<OVLQuickPicksViewController> weakSelf();
    void configureCell(OVLQuickPicksCollectionViewCell& cell, int index);
    void applyCarouselLook();
    void lockInteraction(bool locked);
    void showCarousel(double duration, Completion completion);
    void hideCarousel(double duration, Completion completion);
    void returnFake();
    void pan(ui::PanGestureRecognizer& recognizer);
    void pullBackTick();
    void cardPictureArrived(std::int32_t videoID);
    void trackQuickPicksLoad();
    void presentTooltipIfNeeded();
    // Brings the overlay in over 0.3 s; it hides itself after 6 s.
    void fadeInOverlay();
    void setMode(int mode) { mode_ = mode; }
    void notifyDelegateWillTransitionTo(int mode);
    void notifyDelegateDidTransitionTo(int mode);
    // Tells the delegate, sets the mode and tells the delegate it is set.
    void enterMode(int mode);
    // The scene shows through the views behind the screen while it is up.
    void clearBackdrop();
    void restoreBackdrop();

    std::unique_ptr<OVLQuickPicksSelection> selection_;
    std::unique_ptr<sprite::SceneView> sceneView_;
    std::shared_ptr<OVLMyScene> scene_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::View> carouselHost_;
    std::shared_ptr<ui::View> fake_;
    std::shared_ptr<OVLQuickPicksCollectionViewCell> fakeCentralCell_;
    std::vector<std::shared_ptr<ui::ImageView>> fakeImageViews_;
    std::shared_ptr<OVLTableOfContentsMenu> menu_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> instructionLabel_;
    std::shared_ptr<ui::Button> letsGoButton_;
    std::shared_ptr<ui::View> overlay_;
    std::shared_ptr<ui::Label> overlayTitle_;
    std::shared_ptr<ui::Label> overlayMessage_;
    std::shared_ptr<ui::ImageView> tooltip_;
    std::shared_ptr<ui::ImageView> pullHint_;
    std::shared_ptr<ui::PanGestureRecognizer> panRecognizer_;
    std::shared_ptr<foundation::Timer> pullBackTimer_;
    std::map<std::int32_t, ui::ImageRef> circleImages_;
    std::map<std::string, ui::ImageRef> placeholderImages_;
    std::vector<std::pair<std::weak_ptr<ui::View>, ui::Color>> clearedBackdrops_;
    foundation::KeyValueObserver observer_;
    std::vector<foundation::NotificationToken> applicationStateTokens_;
    std::shared_ptr<int> delayedCalls_ = std::make_shared<int>(0);
    std::string trackingPageName_;
    int mode_ = kOVLQuickPicksModeCycleShowingNothing;
    std::shared_ptr<OVLVideoPlayerViewControllerCloseDelegate> playerCloseDelegate_;
    std::optional<int> postVideoPlayerDismissalIndex_;
    bool previouslyShown_ = false;
    bool hasShownRealCollectionView_ = false;
    bool shouldStartWithBlankSlate_ = false;
    bool initialTOCMenuPresented_ = false;
    bool hiddenForPlayer_ = false;
    bool frozen_ = false;
    bool trackingPan_ = false;
    ui::Point preHidingContentOffset_;
    ui::Point initialFakeCenter_;
    std::vector<double> initialPanPositions_;
    std::vector<double> targetPanPositions_;
    OVLQuickPicksPullBack pullBack_;
    Completion pullBackDone_;
};

}  // namespace ovl
