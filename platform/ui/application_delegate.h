#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/foundation/value.h"

namespace ui {

class UserActivity;
class Window;

// The application's delegate: told when launching ends and at each step of
// the run state. `window()` is the window the host shows.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    virtual bool didFinishLaunchingWithOptions(const foundation::Dictionary& launchOptions) = 0;
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidBecomeActive() {}
    // A URL of the application's own scheme, opened from outside or by the
    // application itself.
    virtual bool openURL(const std::string& /*url*/, const std::string& /*sourceApplication*/)
    {
        return false;
    }
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const foundation::Data&) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(const foundation::Error&) {}
    virtual void didReceiveRemoteNotification(const foundation::Dictionary&) {}
    virtual bool willContinueUserActivityWithType(const std::string&) { return false; }
    // The restoration handler gets the objects that take the activity up.
    using RestorationHandler = std::function<void(const std::vector<std::shared_ptr<void>>&)>;
    virtual bool continueUserActivity(const std::shared_ptr<UserActivity>&, RestorationHandler) { return false; }
    virtual std::shared_ptr<Window> window() const = 0;
    // Whether start-up has come to rest (the first screen after any loading
    // is shown): a settled screenshot waits for it.
    virtual bool hasSettledAfterLaunch() const { return true; }
};

}  // namespace ui
