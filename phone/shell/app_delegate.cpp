#include "phone/shell/app_delegate.h"

#include "phone/data/watch_kit_endpoint.h"
#include "phone/shell/storyboard_iphone.h"
#include "phone/shell/theme_colors.h"
#include "platform/foundation/json.h"
#include "platform/foundation/log.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"

namespace ovl {

bool OVLAppDelegate::didFinishLaunchingWithOptions(const foundation::Dictionary& launchOptions)
{
    window_ = ui::View::make<ui::Window>(ui::Screen::main().bounds());
    window_->setBackgroundColor(ovlBaseBlackColor());
    auto storyboard = ui::Storyboard::named(kOVLStoryboardIPhoneName);
    if (!storyboard) {
        foundation::log(foundation::LogLevel::Error, "the phone storyboard is not registered");
        return false;
    }
    window_->setRootViewController(storyboard->instantiateInitialViewController());
    window_->makeKeyAndVisible();
    OVLBaseAppDelegate::didFinishLaunchingWithOptions(launchOptions);

    std::weak_ptr<OVLBaseAppDelegate> weakSelf = weak_from_this();
    OVLWatchKitApplication application;
    application.handleContentSelectionURL = [weakSelf](const foundation::Url& url) {
        if (auto self = weakSelf.lock()) self->handleContentSelectionURL(url);
    };
    foundation::Error error;
    watchEndpoint_ = OVLWatchKitEndpoint::listen(application, &error);
    if (!watchEndpoint_)
        foundation::log(foundation::LogLevel::Warning, "watch requests cannot be served: " + error.localizedDescription());
    return true;
}

void OVLAppDelegate::handleDeepLinkWithUserInfo(const foundation::Dictionary& userInfo)
{
    foundation::log("Deep link: " + foundation::writeJson(foundation::Value(userInfo)));
    pendingDeepLink_ = userInfo;
}

}  // namespace ovl
