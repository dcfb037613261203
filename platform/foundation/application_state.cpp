/*
 * Runs the application's state machine and announces each change. moveTo() picks one transition at
 * a time and step() carries it out: it stores the state, calls the handler, then posts the
 * notification. The mutex guards the state and the handler only while they are read or written,
 * and is never held during a callback.
 */
#include "platform/foundation/application_state.h"

#include "platform/foundation/notification_center.h"

namespace foundation {

ApplicationLifecycle& ApplicationLifecycle::shared()
{
    // Allocated once and never deleted, so code that runs during static destruction can still use
    // it.
    static auto* lifecycle = new ApplicationLifecycle;
    return *lifecycle;
}

ApplicationState ApplicationLifecycle::state() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

void ApplicationLifecycle::setStepHandler(std::function<void(Step)> handler)
{
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::string_view ApplicationLifecycle::notificationName(Step step)
{
    switch (step) {
    case Step::WillResignActive: return UIApplicationWillResignActiveNotification;
    case Step::DidEnterBackground: return UIApplicationDidEnterBackgroundNotification;
    case Step::WillEnterForeground: return UIApplicationWillEnterForegroundNotification;
    case Step::DidBecomeActive: return UIApplicationDidBecomeActiveNotification;
    }
    return {};
}

void ApplicationLifecycle::moveTo(ApplicationState target)
{
    // One step at a time; a handler may itself move the state, so each step
    // looks at the state anew.
    for (;;) {
        ApplicationState now = state();
        if (now == target) return;
        if (now == ApplicationState::Active) {
            step(Step::WillResignActive, ApplicationState::Inactive);
        } else if (now == ApplicationState::Background) {
            step(Step::WillEnterForeground, ApplicationState::Inactive);
        } else if (target == ApplicationState::Background) {
            // Here the state is inactive, the only way into the background. From active to
            // background the loop thus makes two steps, WillResignActive and then
            // DidEnterBackground.
            step(Step::DidEnterBackground, ApplicationState::Background);
        } else {
            step(Step::DidBecomeActive, ApplicationState::Active);
        }
    }
}

void ApplicationLifecycle::step(Step s, ApplicationState after)
{
    std::function<void(Step)> handler;
    {
        std::lock_guard lock(mutex_);
        state_ = after;
        handler = handler_;
    }
    // Called on a copy with the lock released, because the handler may call state(), moveTo() or
    // setStepHandler(), which lock the same non-recursive mutex. It already sees the new state.
    if (handler) handler(s);
    NotificationCenter::defaultCenter().post(notificationName(s));
}

void ApplicationLifecycle::reset()
{
    std::lock_guard lock(mutex_);
    state_ = ApplicationState::Inactive;
    handler_ = nullptr;
}

}  // namespace foundation
