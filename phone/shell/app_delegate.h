#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "services/data/data_api_synchronizer.h"
#include "services/app/base_app_delegate.h"
#include "platform/net/local_request_server.h"

namespace ovl {

class OVLSlidingViewController;

// The phone interface's delegate: it makes the catalogue store and the
// window with the initial screen of the phone storyboard, runs the shared
// launch, answers the watch extension on its socket while it lives, hands
// background work to the data layer, keeps a deep link that arrives before
// the root container is known and replays it once the container has loaded,
// and ends the process on entering the background once the feed service
// demands a newer version.
class OVLAppDelegate : public OVLBaseAppDelegate {
public:
    static constexpr const char* kClassName = "OVLAppDelegate";

    // How the process ends once an update is required (the run loop stops,
    // so the application returns status 0); tests record the call.
    using ProcessTerminator = std::function<void(int status)>;
    static ProcessTerminator& processTerminator();

    bool didFinishLaunchingWithOptions(const foundation::Dictionary& launchOptions) override;
    void applicationDidEnterBackground() override;
    void handleDeepLinkWithUserInfo(const foundation::Dictionary& userInfo) override;
    bool hasSettledAfterLaunch() const override;

    // Background work handed to the data layer. The fetch result reaches the
    // handler as the platform's value: new data 0, no data 1, failed 2; any
    // other value of the synchroniser counts as new data.
    void performFetchWithCompletionHandler(std::function<void(int result)> completionHandler);
    void handleEventsForBackgroundURLSession(const std::string& identifier, std::function<void()> completionHandler);

    void handleOVLSlidingViewControllerDidFinishLoadingNotification(const foundation::Notification& notification);
    void handleDataStoreAppUpdateRequiredNotification();

    const std::optional<foundation::Dictionary>& pendingDeepLinkingUserInfo() const { return pendingDeepLink_; }
    const std::shared_ptr<OVLSlidingViewController>& slidingViewController() const { return slidingViewController_; }
    void setSlidingViewController(const std::shared_ptr<OVLSlidingViewController>& container);
    bool applicationUpdateRequired() const { return applicationUpdateRequired_; }
    bool isServingWatchRequests() const { return watchEndpoint_ != nullptr; }

private:
    std::optional<foundation::Dictionary> pendingDeepLink_;
    std::shared_ptr<OVLSlidingViewController> slidingViewController_;
    bool applicationUpdateRequired_ = false;
    std::unique_ptr<net::LocalRequestServer> watchEndpoint_;
    std::vector<foundation::NotificationToken> observations_;
};

// The synchroniser's background-fetch result as the platform's value.
int ovl_platformBackgroundFetchResult(int synchronizerResult);

}  // namespace ovl
