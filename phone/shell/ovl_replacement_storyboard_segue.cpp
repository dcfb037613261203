/*
 * Swaps a navigation controller's stack for the segue's destination, at once or with a
 * cross-dissolve. A segue from the storyboard factory has no navigation controller, so
 * setNavigationController must be called before perform; otherwise perform does nothing.
 */
#include "phone/shell/ovl_replacement_storyboard_segue.h"

#include "platform/ui/view_animation.h"

namespace ovl {

OVLReplacementStoryboardSegue::OVLReplacementStoryboardSegue(std::string identifier, ui::ViewControllerRef source,
                                                             ui::ViewControllerRef destination)
    : OVLReplacementStoryboardSegue(std::move(identifier), std::move(source), std::move(destination), nullptr)
{
}

OVLReplacementStoryboardSegue::OVLReplacementStoryboardSegue(
    std::string identifier, ui::ViewControllerRef source, ui::ViewControllerRef destination,
    std::shared_ptr<ui::NavigationController> navigationController)
    : StoryboardSegue(std::move(identifier), std::move(source), std::move(destination)),
      navigationController_(std::move(navigationController))
{
}

ui::StoryboardSegueRef OVLReplacementStoryboardSegue::make(const std::string& identifier, ui::ViewControllerRef source,
                                                           ui::ViewControllerRef destination)
{
    return std::make_shared<OVLReplacementStoryboardSegue>(identifier, std::move(source), std::move(destination));
}

void OVLReplacementStoryboardSegue::perform()
{
    if (!navigationController_) return;
    // These local shared pointers are copied into the block below, so it does not depend on the
    // segue still being alive when it runs.
    auto nav = navigationController_;
    auto destination = destinationViewController();
    if (!animated_) {
        nav->setViewControllers({destination}, false);
        return;
    }
    // The stack change itself is not animated, so the cross-dissolve is the only movement on
    // screen.
    ui::ViewAnimation::transition(nav->view(), kCrossDissolveDuration, ui::ViewTransition::CrossDissolve,
                                  [nav, destination] { nav->setViewControllers({destination}, false); });
}

}  // namespace ovl
