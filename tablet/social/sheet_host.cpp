/*
 * Gives a share channel a place in the view controller tree from which it can present sheets. Each
 * presentation first joins the current root, then checks that a window is there and that no sheet
 * is showing.
 */
#include "tablet/social/sheet_host.h"

#include "platform/foundation/log.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"

namespace OVL::Social {

void SheetHost::loadView() { setView(ui::View::make(ui::Rect::make(0, 0, 0, 0))); }

void SheetHost::attachToRoot()
{
    const auto window = ui::Application::shared().keyWindow();
    const auto root = window ? window->rootViewController() : nullptr;
    if (!root || parentViewController() == root) return;
    // The window's root may have changed since the last call, so the old parent is left before the
    // new one is joined.
    if (parentViewController()) {
        view()->removeFromSuperview();
        removeFromParentViewController();
    }
    // Needs the host to be owned by a shared_ptr already, so attaching cannot happen in its own
    // constructor.
    auto self = std::static_pointer_cast<ui::ViewController>(shared_from_this());
    root->addChildViewController(self);
    root->view()->addSubview(view());
    didMoveToParentViewController(root.get());
}

bool SheetHost::presentSheet(const std::shared_ptr<ui::ViewController>& sheet)
{
    attachToRoot();
    // attachToRoot returns silently when it finds no root, so success is judged here by the view
    // having a window.
    if (!view()->window()) {
        foundation::log(foundation::LogLevel::Warning, "No window to present the share sheet from");
        return false;
    }
    if (presentedViewController()) {
        foundation::log(foundation::LogLevel::Warning, "A share sheet is already showing");
        return false;
    }
    sheet->modalPresentationStyle = ui::ModalPresentationStyle::OverFullScreen;
    presentViewController(sheet, true);
    return true;
}

}  // namespace OVL::Social
