/*
 * Carries out the transitions between screens: two segues show the destination, and the unwind
 * segue goes back to it. Unwinding dismisses presentations first, then pops the navigation stack,
 * and runs the target's action last.
 */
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
    auto rootOf = [](ViewControllerRef c) {
        while (auto parent = c->parentViewController()) c = parent;
        return c;
    };
    // The presentations between the source and the target's screen go away:
    // the first presenter on the target's side dismisses all of them.
    const auto targetRoot = rootOf(target);
    // If A presented B and B presented C, unwinding from C to A steps over B and lets A dismiss.
    // When source and target share a root, nothing is dismissed.
    for (auto c = rootOf(sourceViewController()); c != targetRoot;) {
        auto presenter = c->presentingViewController();
        if (!presenter) break;
        if (rootOf(presenter) == targetRoot) {
            presenter->dismissViewController(true);
            break;
        }
        c = rootOf(presenter);
    }
    if (auto nav = target->navigationController()) {
        // The target may sit inside a nested container, so this climbs to the ancestor that is the
        // navigation controller's direct child and pops to that.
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
