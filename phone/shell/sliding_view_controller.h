#pragma once

#include <memory>

#include "services/data/content_item.h"
#include "services/data/video_model.h"
#include "phone/shell/app_menu_table_view_controller.h"
#include "phone/shell/ovl_view_controller.h"
#include "phone/shell/root_container_notifications.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/sliding_view_controller.h"

namespace ovl {

inline constexpr const char* kOVLSlidingViewControllerScene = "OVLSlidingViewController";

// The root of the phone once loading is over: the primary navigation
// controller on top, the side menu under its right edge. It dims the top
// view while the menu is open, previews the menu once per installation,
// tells the phone delegate each time it has appeared, and routes every
// deep-link dictionary to the show page, the player or a menu scene.
class OVLSlidingViewController : public ui::SlidingViewController, public OVLSeguePreparation {
public:
    static constexpr double kPeekAmount = 80;
    static constexpr double kRevealAmount = 240;
    static constexpr double kPreviewPeekAmount = 186;
    static constexpr double kPreviewRevealAmount = 134;
    static constexpr double kPreviewOpenDelay = 1.0;
    static constexpr double kPreviewCloseDelay = 0.75;
    static constexpr double kOverlayFadeDuration = 0.5;
    static constexpr double kRoutingDelayAfterDismissal = 0.3;
    static constexpr double kShowPageCrossDissolve = 0.2;

    ~OVLSlidingViewController() override;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void setTopViewController(const ui::ViewControllerRef& controller) override;
    void prepareForSegue(ui::StoryboardSegue& segue, const Sender& sender) override;

    unsigned supportedInterfaceOrientations() const override;
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
    bool shouldAutorotate() const override { return true; }

    void makeChildren();
    void showMenuPreviewIfNeeded();
    void openMenuPreview();
    void closeMenuPreview();
    // The first-launch preview is scheduled or running.
    bool isMenuPreviewPending() const { return previewPending_; }
    void topViewMovedLeft();
    void topViewRestored();
    void showTopViewOverlay();
    void hideTopViewOverlay();

    void handleDeepLinkNavigationRequestWithInfo(const foundation::Dictionary& info);
    void handleDeepLinkNavigationRequestAfterCleanupWithInfo(const foundation::Dictionary& info);

    const std::shared_ptr<ui::NavigationController>& primaryNavigationController() const { return primary_; }
    std::shared_ptr<OVLAppMenuTableViewController> appMenuTableViewController() const { return menu_.lock(); }
    const std::shared_ptr<ui::View>& topViewOverlayView();

private:
    std::weak_ptr<OVLSlidingViewController> weakSelf();
    void showContentPage(const std::shared_ptr<OVLContentItem>& item);

    std::shared_ptr<ui::NavigationController> primary_;
    std::weak_ptr<OVLAppMenuTableViewController> menu_;
    std::shared_ptr<ui::View> overlay_;
    std::vector<foundation::NotificationToken> menuObservations_;
    bool previewPending_ = false;
};

}  // namespace ovl
