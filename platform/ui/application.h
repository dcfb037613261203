#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/touch.h"

namespace ui {

class Window;

enum class ApplicationState { Active, Inactive, Background };
enum class StatusBarStyle { Default, LightContent };
enum class MotionSubtype { None = 0, Shake = 1 };

// The application object: state, the key window, the status bar, opening
// URLs through an injected opener, background tasks, and the raw input the
// shell turns into notifications (motion, touches that end).
class Application {
public:
    using BackgroundTaskId = unsigned long;
    static constexpr BackgroundTaskId kInvalidBackgroundTask = 0;

    static Application& shared();
    // A fresh application object (tests).
    static void resetShared();

    ApplicationState state() const { return state_; }
    // Moves to the state and tells the observers (old, new).
    void setState(ApplicationState state);
    void addStateObserver(std::function<void(ApplicationState from, ApplicationState to)> observer);

    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    void setKeyWindow(const std::shared_ptr<Window>& window);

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

    // Work that may go on in the background until ended; the expiration
    // handler runs when the host ends the grace time (expireBackgroundTasks).
    BackgroundTaskId beginBackgroundTask(std::function<void()> expirationHandler);
    void endBackgroundTask(BackgroundTaskId task);
    std::size_t runningBackgroundTaskCount() const { return backgroundTasks_.size(); }
    void expireBackgroundTasks();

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
    ApplicationState state_ = ApplicationState::Inactive;
    std::vector<std::function<void(ApplicationState, ApplicationState)>> stateObservers_;
    std::weak_ptr<Window> keyWindow_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    bool networkActivity_ = false;
    URLOpener opener_;
    std::map<BackgroundTaskId, std::function<void()>> backgroundTasks_;
    BackgroundTaskId nextTask_ = 1;
    std::vector<std::function<void(MotionSubtype)>> motionObservers_;
    std::vector<std::function<void(const TouchEvent&)>> touchesEndedObservers_;
};

}  // namespace ui
