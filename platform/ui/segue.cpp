#include "platform/ui/segue.h"

#include "platform/ui/navigation_controller.h"

namespace ui {

void PushSegue::perform()
{
    if (auto nav = sourceViewController()->navigationController()) {
        nav->pushViewController(destinationViewController(), true);
    } else {
        sourceViewController()->presentViewController(destinationViewController(), true);
    }
}

void ModalSegue::perform() { sourceViewController()->presentViewController(destinationViewController(), true); }

void UnwindSegue::perform()
{
    auto target = destinationViewController();
    // What the target (or a controller holding it) presents goes away first.
    for (auto c = target; c; c = c->parentViewController()) {
        if (c->presentedViewController()) {
            c->dismissViewController(true);
            break;
        }
    }
    if (auto nav = target->navigationController()) {
        for (auto c = target; c && c != nav; c = c->parentViewController()) {
            if (c->parentViewController() == nav) {
                nav->popToViewController(c, true);
                break;
            }
        }
    }
    if (const auto* action = target->unwindAction(action_)) (*action)(*this);
}

}  // namespace ui
