#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/navigation_controller_bar.h"
#include "platform/ui/view_controller.h"

namespace ui {

// A stack of screens under a navigation bar. A push slides the new screen
// in from the right, a pop slides the top one out; the screens' appearance
// calls follow (the pushed screen moving to its parent, the popped one
// moving from it), but only while the navigation controller is on screen.
class NavigationController : public ViewController {
public:
    static constexpr double kTransitionDuration = 0.35;

    struct Delegate {
        std::function<void(NavigationController&, ViewController&, bool animated)> willShowViewController;
        std::function<void(NavigationController&, ViewController&, bool animated)> didShowViewController;
    };

    // A bar factory chooses the bar's class (a subclass of NavigationBar).
    explicit NavigationController(std::function<std::shared_ptr<NavigationBar>()> barFactory = {});
    static std::shared_ptr<NavigationController> withRoot(const ViewControllerRef& root);

    const std::vector<ViewControllerRef>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<ViewControllerRef> controllers, bool animated = false);
    ViewControllerRef topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    // The top screen, or what it presents.
    ViewControllerRef visibleViewController() const;

    void pushViewController(const ViewControllerRef& controller, bool animated);
    ViewControllerRef popViewController(bool animated);
    std::vector<ViewControllerRef> popToViewController(const ViewControllerRef& controller, bool animated);
    std::vector<ViewControllerRef> popToRootViewController(bool animated);

    const std::shared_ptr<NavigationBar>& navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    Delegate delegate;

    void loadView() override;
    std::vector<ViewControllerRef> appearanceChildren() override;
    unsigned supportedInterfaceOrientations() const override;
    InterfaceOrientation preferredInterfaceOrientationForPresentation() const override;

private:
    // Moves from the current top to `incoming` (both may be equal or null).
    void transition(const ViewControllerRef& outgoing, const ViewControllerRef& incoming, bool animated, bool forward,
                    std::vector<ViewControllerRef> removed);
    void showTopItem();
    void layoutBar();
    // Gives the screen's scroll view a top inset of the translucent bar's bottom (none under an opaque or hidden bar).
    void adjustScrollViewInsets(const ViewControllerRef& controller);
    bool onScreen() const;

    std::function<std::shared_ptr<NavigationBar>()> barFactory_;
    std::shared_ptr<NavigationBar> bar_;
    std::vector<ViewControllerRef> stack_;
    bool barHidden_ = false;
};

}  // namespace ui
