#pragma once

#include <functional>
#include <mutex>
#include <string_view>

namespace foundation {

enum class ApplicationState { Active, Inactive, Background };

inline constexpr std::string_view UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr std::string_view UIApplicationDidEnterBackgroundNotification =
    "UIApplicationDidEnterBackgroundNotification";
inline constexpr std::string_view UIApplicationWillEnterForegroundNotification =
    "UIApplicationWillEnterForegroundNotification";
inline constexpr std::string_view UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
// Posted when the system asks the application to give back memory. Nothing on
// this desktop stand-in asks; tests post it.
inline constexpr std::string_view UIApplicationDidReceiveMemoryWarningNotification =
    "UIApplicationDidReceiveMemoryWarningNotification";

// The application's run state. A move goes through every step between the
// two states (active ↔ inactive ↔ background); each step sets the state,
// calls the step handler (where the application object calls its delegate)
// and then posts the step's notification through the default center. Use it
// on the main thread. The process starts inactive, as while launching.
class ApplicationLifecycle {
public:
    enum class Step { WillResignActive, DidEnterBackground, WillEnterForeground, DidBecomeActive };

    static ApplicationLifecycle& shared();

    ApplicationState state() const;
    void moveTo(ApplicationState target);
    void setStepHandler(std::function<void(Step)> handler);

    static std::string_view notificationName(Step step);

    // Back to the launch state without notifications (test set-up).
    void reset();

private:
    void step(Step s, ApplicationState after);

    mutable std::mutex mutex_;
    ApplicationState state_ = ApplicationState::Inactive;
    std::function<void(Step)> handler_;
};

}  // namespace foundation
