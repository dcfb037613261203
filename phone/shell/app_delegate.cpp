/*
 * Brings up the phone interface and connects it to the data layer, the watch endpoint and deep
 * links. Launch creates the store and window first, then runs the base launch, then registers
 * observers and starts the endpoint. Two notifications feed its state: one delivers the root
 * container, which releases a waiting deep link, and the other sets a flag that is acted on when
 * the application enters the background. Callbacks registered at launch hold the delegate weakly,
 * so they do nothing once it is gone.
 */
#include "phone/shell/app_delegate.h"

#include "services/data/data_api_client.h"
#include "services/data/data_store.h"
#include "services/data/watch_kit_endpoint.h"
#include "phone/shell/sliding_view_controller.h"
#include "phone/shell/storyboard_iphone.h"
#include "phone/shell/theme_colors.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"

namespace ovl {

int ovl_platformBackgroundFetchResult(int synchronizerResult)
{
    // 2 passes through as 2, while 3 and -1 both become 0.
    return synchronizerResult >= 0 && synchronizerResult < 3 ? synchronizerResult : 0;
}

OVLAppDelegate::ProcessTerminator& OVLAppDelegate::processTerminator()
{
    // The static is returned by reference, so assigning to the result replaces the terminator for
    // later calls. The default ignores the status it is given.
    static ProcessTerminator terminator = [](int) { foundation::RunLoop::main().stop(); };
    return terminator;
}

bool OVLAppDelegate::didFinishLaunchingWithOptions(const foundation::Dictionary& launchOptions)
{
    const bool background = foundation::ApplicationLifecycle::shared().state() == foundation::ApplicationState::Background;
    foundation::log(std::string("Launched in background: ") + (background ? "YES" : "NO"));
    // The result is dropped because the call is made for its effect: the store exists before the
    // storyboard creates a screen.
    OVLDataStore::sharedDataStore();

    window_ = ui::View::make<ui::Window>(ui::Screen::main().bounds());
    window_->setBackgroundColor(ovlBaseBlackColor());
    auto storyboard = ui::Storyboard::named(kOVLStoryboardIPhoneName);
    // Without a storyboard the launch stops here, so the base launch, the observers and the watch
    // endpoint are skipped too.
    if (!storyboard) {
        foundation::log(foundation::LogLevel::Error, "the phone storyboard is not registered");
        return false;
    }
    window_->setRootViewController(storyboard->instantiateInitialViewController());
    window_->makeKeyAndVisible();
    // Kept until the end, so the observers and the endpoint are set up even when the base launch
    // returns false.
    const bool launched = OVLBaseAppDelegate::didFinishLaunchingWithOptions(launchOptions);

    // shared_from_this() needs a delegate that is already owned by a shared_ptr. The weak copy
    // keeps the stored observers from owning the delegate that stores them.
    std::weak_ptr<OVLAppDelegate> weakSelf = std::static_pointer_cast<OVLAppDelegate>(shared_from_this());
    auto& center = foundation::NotificationCenter::defaultCenter();
    observations_.push_back(center.addObserver(kOVLSlidingViewControllerDidFinishLoadingNotification, nullptr,
                                               [weakSelf](const foundation::Notification& notification) {
                                                   if (auto self = weakSelf.lock())
                                                       self->handleOVLSlidingViewControllerDidFinishLoadingNotification(notification);
                                               }));
    observations_.push_back(center.addObserver(kOVLAppUpdateRequiredNotification, nullptr,
                                               [weakSelf](const foundation::Notification&) {
                                                   if (auto self = weakSelf.lock()) self->handleDataStoreAppUpdateRequiredNotification();
                                               }));

    OVLWatchKitApplication application;
    application.handleContentSelectionURL = [weakSelf](const foundation::Url& url) {
        if (auto self = weakSelf.lock()) self->handleContentSelectionURL(url);
    };
    foundation::Error error;
    watchEndpoint_ = OVLWatchKitEndpoint::listen(application, &error);
    // A failed listen does not fail the launch; the null endpoint makes isServingWatchRequests()
    // return false.
    if (!watchEndpoint_)
        foundation::log(foundation::LogLevel::Warning, "watch requests cannot be served: " + error.localizedDescription());
    return launched;
}

void OVLAppDelegate::performFetchWithCompletionHandler(std::function<void(int result)> completionHandler)
{
    // With no handler to report to, no fetch is started.
    if (!completionHandler) return;
    OVLDataStore::sharedDataStore()->synchronizer()->performFetchWithCompletionHandler(
        [completionHandler](OVLBackgroundFetchResult result) {
            completionHandler(ovl_platformBackgroundFetchResult(static_cast<int>(result)));
        });
}

void OVLAppDelegate::handleEventsForBackgroundURLSession(const std::string& identifier,
                                                         std::function<void()> completionHandler)
{
    OVLDataAPIClient::sharedAPIClient()->handleEventsForBackgroundURLSession(identifier, std::move(completionHandler));
}

void OVLAppDelegate::applicationDidEnterBackground()
{
    foundation::Error error;
    // A failed save that leaves the error's domain empty is not logged.
    if (!OVLDataStore::sharedDataStore()->saveUserDataWithError(&error) && !error.domain().empty())
        foundation::log("User data save error: " + error.localizedDescription());
    // Comes after the save, since the terminator ends the run loop and user data must be written
    // by then.
    if (applicationUpdateRequired_) {
        foundation::log("Quitting!");
        processTerminator()(0);
    }
}

void OVLAppDelegate::handleDeepLinkWithUserInfo(const foundation::Dictionary& userInfo)
{
    foundation::log("Deep link: " + foundation::writeJson(foundation::Value(userInfo)));
    if (slidingViewController_) {
        pendingDeepLink_.reset();
        slidingViewController_->handleDeepLinkNavigationRequestWithInfo(userInfo);
    } else {
        // One link is kept at most: a later one replaces an earlier one still waiting.
        pendingDeepLink_ = userInfo;
    }
}

void OVLAppDelegate::handleOVLSlidingViewControllerDidFinishLoadingNotification(const foundation::Notification& notification)
{
    // A notification whose object is of another type, or null, leaves the current container in
    // place.
    if (auto container = std::dynamic_pointer_cast<OVLSlidingViewController>(notification.object))
        setSlidingViewController(container);
}

void OVLAppDelegate::setSlidingViewController(const std::shared_ptr<OVLSlidingViewController>& container)
{
    // A repeated notification for the same container ends here and replays nothing.
    if (container == slidingViewController_) return;
    slidingViewController_ = container;
    if (pendingDeepLink_) {
        // A copy is needed because handleDeepLinkWithUserInfo() resets pendingDeepLink_ before it
        // forwards its argument; a reference into the optional would dangle. If the container was
        // set to null, the same call stores the link again.
        const auto link = *pendingDeepLink_;
        handleDeepLinkWithUserInfo(link);
    }
}

// Sets the flag without quitting; applicationDidEnterBackground() reads it after saving.
void OVLAppDelegate::handleDataStoreAppUpdateRequiredNotification() { applicationUpdateRequired_ = true; }

bool OVLAppDelegate::hasSettledAfterLaunch() const
{
    return slidingViewController_ && slidingViewController_->isVisible() && !slidingViewController_->isMenuPreviewPending();
}

}  // namespace ovl
