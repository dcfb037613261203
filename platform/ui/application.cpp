#include "platform/ui/application.h"

#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace ui {
namespace {

std::unique_ptr<Application>& sharedApplication()
{
    static std::unique_ptr<Application> application;
    return application;
}

}  // namespace

Application& Application::shared()
{
    auto& application = sharedApplication();
    if (!application) application = std::make_unique<Application>();
    return *application;
}

void Application::resetShared() { sharedApplication().reset(); }

void Application::setState(ApplicationState state)
{
    if (state == state_) return;
    const ApplicationState old = state_;
    state_ = state;
    for (const auto& observer : std::vector(stateObservers_)) observer(old, state);
}

void Application::addStateObserver(std::function<void(ApplicationState, ApplicationState)> observer)
{
    stateObservers_.push_back(std::move(observer));
}

void Application::setKeyWindow(const std::shared_ptr<Window>& window) { keyWindow_ = window; }

Rect Application::statusBarFrame() const
{
    if (statusBarHidden_) return {};
    return Rect::make(0, 0, Screen::main().bounds().width(), 20);
}

bool Application::canOpenURL(const std::string& url) const { return opener_.canOpen && opener_.canOpen(url); }

bool Application::openURL(const std::string& url)
{
    if (!canOpenURL(url) || !opener_.open) return false;
    return opener_.open(url);
}

Application::BackgroundTaskId Application::beginBackgroundTask(std::function<void()> expirationHandler)
{
    const BackgroundTaskId id = nextTask_++;
    backgroundTasks_[id] = std::move(expirationHandler);
    return id;
}

void Application::endBackgroundTask(BackgroundTaskId task) { backgroundTasks_.erase(task); }

void Application::expireBackgroundTasks()
{
    auto tasks = backgroundTasks_;
    for (auto& [id, handler] : tasks) {
        if (handler && backgroundTasks_.count(id)) handler();
    }
}

void Application::motionEnded(MotionSubtype subtype)
{
    for (const auto& observer : std::vector(motionObservers_)) observer(subtype);
}

void Application::touchesEnded(const TouchEvent& event)
{
    for (const auto& observer : std::vector(touchesEndedObservers_)) observer(event);
}

}  // namespace ui
