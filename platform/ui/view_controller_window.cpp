#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

#include "platform/ui/screen.h"

namespace ui {

// The window shows its root controller's view filling it (turned to an
// orientation the screen on top allows: a screen the root presented while
// appearing, such as a player opened by a link at launch, keeps its turn);
// the controller's appearance follows the view into and out of the window.
void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (controller == rootViewController_) return;
    auto old = std::move(rootViewController_);
    rootViewController_ = std::move(controller);
    if (old && old->isViewLoaded() && old->view()->superview().get() == this) old->view()->removeFromSuperview();
    if (!rootViewController_) return;
    auto view = rootViewController_->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    insertSubview(view, 0);
    const ViewController* top = rootViewController_.get();
    while (auto presented = top->presentedViewController()) top = presented.get();
    turnToSupport(*top);
}

void Window::turnToSupport(const ViewController& top)
{
    const unsigned allowed = top.supportedInterfaceOrientations();
    if (orientationAllowed(allowed, orientation_) || !top.shouldAutorotate()) return;
    InterfaceOrientation target = top.preferredInterfaceOrientationForPresentation();
    if (!orientationAllowed(allowed, target)) {
        for (auto candidate : {InterfaceOrientation::Portrait, InterfaceOrientation::LandscapeRight, InterfaceOrientation::LandscapeLeft,
                               InterfaceOrientation::PortraitUpsideDown}) {
            if (orientationAllowed(allowed, candidate)) {
                target = candidate;
                break;
            }
        }
    }
    if (!orientationAllowed(allowed, target)) return;
    const bool swap = isLandscape(target) != isLandscape(orientation_);
    orientation_ = target;
    if (!swap) return;
    const Size turned{bounds().height(), bounds().width()};
    Screen::main().setBounds(Rect::make(0, 0, Screen::main().bounds().height(), Screen::main().bounds().width()));
    // Every screen shown in the window hears of the new size: the root, then what it presents.
    for (auto shown = rootViewController_; shown; shown = shown->presentedViewController()) shown->viewWillTransitionToSize(turned);
    setFrame(Rect::make(frame().minX(), frame().minY(), turned.width, turned.height));
    for (const auto& subview : subviews()) subview->setNeedsLayout();
    layoutIfNeeded();
}

}  // namespace ui
