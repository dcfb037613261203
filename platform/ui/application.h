#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/application_state.h"
#include "platform/foundation/background_task.h"
#include "platform/ui/geometry.h"
#include "platform/ui/touch.h"

namespace ui {

class ApplicationDelegate;
class Window;

enum class StatusBarStyle { Default, LightContent };
enum class MotionSubtype { None = 0, Shake = 1 };

// The application object: the key window, the status bar, opening URLs
// through an injected opener, and the raw input the shell turns into
// notifications (motion, touches that end). Its run state and background
// tasks are foundation's ApplicationLifecycle and BackgroundTasks.
class Application {
public:
    using BackgroundTaskId = foundation::BackgroundTasks::TaskId;

    static Application& shared();
    // A fresh application object (tests).
    static void resetShared();

    foundation::ApplicationState state() const { return foundation::ApplicationLifecycle::shared().state(); }

    // The delegate the application main made (held weakly).
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ApplicationDelegate>& delegate) { delegate_ = delegate; }

    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    void setKeyWindow(const std::shared_ptr<Window>& window);

    // Whether the application main shows the window off screen (--headless):
    // views that make GL views of their own make them off screen too.
    bool isHeadless() const { return headless_; }
    void setHeadless(bool headless) { headless_ = headless; }

    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style) { statusBarStyle_ = style; }
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
    // The top 20 points of the screen; empty while hidden.
    Rect statusBarFrame() const;
    bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivity_ = visible; }

    // URLs go to an opener the host installs (the desktop's, or a test's).
    struct URLOpener {
        std::function<bool(const std::string& url)> canOpen;
        std::function<bool(const std::string& url)> open;
    };
    void setURLOpener(URLOpener opener) { opener_ = std::move(opener); }
    bool canOpenURL(const std::string& url) const;
    bool openURL(const std::string& url);

    BackgroundTaskId beginBackgroundTask(std::function<void()> expirationHandler)
    {
        return foundation::BackgroundTasks::shared().begin(std::move(expirationHandler));
    }
    void endBackgroundTask(BackgroundTaskId task) { foundation::BackgroundTasks::shared().end(task); }

    // Raw input. The host sends device motion; the window reports every
    // touch event that ends touches, after delivering it.
    void addMotionObserver(std::function<void(MotionSubtype)> observer) { motionObservers_.push_back(std::move(observer)); }
    void motionEnded(MotionSubtype subtype);
    void addTouchesEndedObserver(std::function<void(const TouchEvent&)> observer)
    {
        touchesEndedObservers_.push_back(std::move(observer));
    }
    void touchesEnded(const TouchEvent& event);

private:
    std::weak_ptr<ApplicationDelegate> delegate_;
    std::weak_ptr<Window> keyWindow_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    bool networkActivity_ = false;
    bool headless_ = false;
    URLOpener opener_;
    std::vector<std::function<void(MotionSubtype)>> motionObservers_;
    std::vector<std::function<void(const TouchEvent&)>> touchesEndedObservers_;
};

}  // namespace ui
