/*
 * Keeps one application object, made on first use, and passes raw input on to observers in the
 * order they were added. URL requests go through the host's opener, so both URL methods answer
 * false until one is installed.
 */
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

// References from shared() dangle after this; the next shared() call makes an object with default
// settings and no observers or opener.
void Application::resetShared() { sharedApplication().reset(); }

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

void Application::motionEnded(MotionSubtype subtype)
{
    // Runs over a copy, so an observer may add another during the call; the newcomer first hears
    // the next event.
    for (const auto& observer : std::vector(motionObservers_)) observer(subtype);
}

void Application::touchesEnded(const TouchEvent& event)
{
    for (const auto& observer : std::vector(touchesEndedObservers_)) observer(event);
}

}  // namespace ui
