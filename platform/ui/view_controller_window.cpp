#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace ui {

// The window shows its root controller's view filling it; the controller's
// appearance follows the view into and out of the window.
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
}

}  // namespace ui
