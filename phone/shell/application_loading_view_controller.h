#pragma once

#include <functional>
#include <memory>
#include <string>

#include "phone/shell/loading_background_image_info.h"
#include "phone/shell/ovl_view_controller.h"
#include "platform/foundation/error.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/foundation/notification_center.h"
#include "platform/net/reachability.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/layout_constraint.h"

namespace ovl {

inline constexpr const char* kOVLInitialLoadingCompleteSegue = "OVLInitialLoadingCompleteSegue";
inline constexpr const char* kOVLApplicationLoadingViewControllerScene = "OVLApplicationLoadingViewController";

// The first screen of the phone: a random branded look with a rotating sun
// while it waits for the channel's web host, runs the first synchronisation
// of every feed and watches the featured-videos feed. Loaded with the
// network up, it leaves for the root container by its segue; a failure
// offers a retry; a dictionary that demands a newer version turns it into
// the update notice for good.
class OVLApplicationLoadingViewController : public OVLViewController {
public:
    static constexpr const char* kRotationAnimationKey = "rotationAnimation";
    static constexpr const char* kRetryAlertTitle = "Sorry!";
    static constexpr const char* kRetryAlertMessage =
        "We're unable to connect to the Orvandelyte Channel server. Please try again in a few moments.";

    // Makes the monitor of the channel's web host (tests put a scripted one in).
    using ReachabilityFactory = std::function<std::shared_ptr<net::Reachability>()>;
    static ReachabilityFactory& reachabilityFactory();
    static std::shared_ptr<net::Reachability> channelWebHostReachability();

    ~OVLApplicationLoadingViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void performStartupSequence();
    void synchronizeFeedData();
    void observeDataStore();
    void featuredFeedStateDidChange();
    void applicationDataLoaded();
    void updateInterfaceWithReachability(const net::Reachability& reachability);
    void displaySplashImage(const ui::ImageRef& image);
    void displayAppUpdateRequiredUI();
    // The retry alert, unless one shows already or the offline notice does
    // (the sync starts again by itself when the host answers); the error is
    // reported unless an alert shows already.
    void presentRetrySyncronizationAlertForError(const std::optional<foundation::Error>& error, const std::string& url);
    void applyBackgroundImage();
    void rotateImageView(ui::ImageView& imageView);
    void stopImageViewRotation(ui::ImageView& imageView);
    void trackViewLoad();
    void gotoAppStoreButtonTapped();

    bool downloadsComplete() const { return downloadsComplete_; }
    bool startupSequenceInProgress() const { return startupSequenceInProgress_; }
    bool hasInternetConnection() const { return hasInternetConnection_; }
    bool applicationUpdateRequired() const { return applicationUpdateRequired_; }
    const std::shared_ptr<OVLLoadingBackgroundImageInfo>& currentLook() const { return look_; }

    std::shared_ptr<ui::ImageView> splashImageView() const { return splashImageView_.lock(); }
    std::shared_ptr<ui::ImageView> logoImageView() const { return logoImageView_.lock(); }
    std::shared_ptr<ui::ImageView> statusImageView() const { return statusImageView_.lock(); }
    std::shared_ptr<ui::ImageView> statusTextImageView() const { return statusTextImageView_.lock(); }
    std::shared_ptr<ui::ImageView> loadingSunImageView() const { return loadingSunImageView_.lock(); }
    std::shared_ptr<ui::Button> gotoAppStoreButton() const { return gotoAppStoreButton_.lock(); }
    const std::shared_ptr<ui::LayoutConstraint>& containerViewYPositionContstraint() const
    {
        return containerViewYPositionContstraint_;
    }
    const std::shared_ptr<net::Reachability>& reachability() const { return reachability_; }

private:
    std::weak_ptr<OVLApplicationLoadingViewController> weakSelf();
    // The retry alert goes once the feeds have loaded, the offline notice
    // shows or the screen leaves.
    void dismissRetryAlert();

    std::weak_ptr<ui::ImageView> splashImageView_;
    std::weak_ptr<ui::ImageView> logoImageView_;
    std::weak_ptr<ui::ImageView> statusImageView_;
    std::weak_ptr<ui::ImageView> statusTextImageView_;
    std::weak_ptr<ui::ImageView> loadingSunImageView_;
    std::weak_ptr<ui::Button> gotoAppStoreButton_;
    std::shared_ptr<ui::LayoutConstraint> containerViewYPositionContstraint_;
    std::shared_ptr<net::Reachability> reachability_;
    std::shared_ptr<OVLLoadingBackgroundImageInfo> look_;
    // The retry alert on screen; a second failure while it shows adds none.
    std::weak_ptr<ui::AlertView> retryAlert_;
    bool downloadsComplete_ = false;
    bool startupSequenceInProgress_ = false;
    bool hasInternetConnection_ = false;
    bool offlineNoticeShown_ = false;
    bool applicationUpdateRequired_ = false;
    std::vector<foundation::NotificationToken> notificationObservations_;
    foundation::KeyValueObserver storeObserver_;
};

}  // namespace ovl
