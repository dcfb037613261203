#pragma once

#include <memory>
#include <string>

#include "platform/foundation/value.h"

namespace ui {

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
    virtual bool openURL(const std::string&) { return false; }
    virtual std::shared_ptr<Window> window() const = 0;
};

}  // namespace ui
