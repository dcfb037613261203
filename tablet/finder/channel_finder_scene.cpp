/*
 * Hosts the channel finder's view controller inside the window's root view controller for as long
 * as the scene is shown. transitionIn() builds and attaches a new controller, and transitionOut()
 * and the destructor detach it through removeViewController(). Both directions follow the
 * platform's containment order, so the controller receives its appearance calls.
 */
#include "tablet/finder/channel_finder_scene.h"

#include "platform/net/reachability.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "tablet/core/main_view.h"
#include "tablet/core/reachability.h"

namespace OVL::ChannelFinder {

namespace {

constexpr const char* kOfflineTitle = "Requires Internet Connection";
constexpr const char* kOfflineMessage =
    "This feature requires a 3G or WiFi connection, please connect to the internet and try again.";

// Gives null when there is no key window, which transitionIn() checks for.
std::shared_ptr<ui::ViewController> rootViewController()
{
    auto window = ui::Application::shared().keyWindow();
    return window ? window->rootViewController() : nullptr;
}

}  // namespace

Scene::Scene() { setTitle("Channel Finder"); }

Scene::~Scene() { removeViewController(); }

void Scene::messageHandler(const std::string&, const lm::Dictionary&, lm::Object*) {}

void Scene::transitionIn(int direction)
{
    OVL::Scene::transitionIn(direction);
    auto reachability = InternetReachability::shared();
    if (!reachability || !reachability->isReachable()) {
        auto alert = std::make_shared<ui::AlertView>(kOfflineTitle, kOfflineMessage);
        alert->addButtonWithTitle("OK");
        alert->show();
    }
    // A repeated transitionIn() would otherwise leave the earlier finder attached beneath the new
    // one.
    removeViewController();
    auto root = rootViewController();
    // With no root view to attach to, the scene stays without a finder.
    if (!root || !root->view()) return;
    viewController_ = std::make_shared<OVLChannelFinderViewController>();
    root->addChildViewController(viewController_);
    viewController_->view()->setFrame(ui::Rect::make(0, 80, OVLChannelFinderViewController::kWidth,
                                                     OVLChannelFinderViewController::kHeight));
    // The appearance calls bracket the insertion into the view tree; the finder's keyboard
    // observers and page tracking depend on them.
    viewController_->beginAppearanceTransition(true, false);
    root->view()->addSubview(viewController_->view());
    viewController_->didMoveToParentViewController(root.get());
    viewController_->endAppearanceTransition();
}

// The base class gets 2 whatever direction was passed in.
void Scene::transitionOut(int)
{
    OVL::Scene::transitionOut(2);
    removeViewController();
}

// Does nothing when no controller is held, so the destructor can call it after transitionOut().
void Scene::removeViewController()
{
    if (!viewController_) return;
    viewController_->willMoveToParentViewController(nullptr);
    viewController_->beginAppearanceTransition(false, false);
    // Asking for the view only when it is loaded avoids building one just to remove it.
    if (viewController_->isViewLoaded()) viewController_->view()->removeFromSuperview();
    viewController_->endAppearanceTransition();
    viewController_->removeFromParentViewController();
    viewController_.reset();
}

void registerChannelFinderScene()
{
    MainView::registerSceneMaker(kChannelFinderScene, [] { return new Scene(); });
}

}  // namespace OVL::ChannelFinder
