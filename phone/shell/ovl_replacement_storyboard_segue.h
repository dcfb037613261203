#pragma once

#include <memory>

#include "platform/ui/navigation_controller.h"
#include "platform/ui/segue.h"

namespace ovl {

// A segue that replaces a navigation controller's whole stack with its
// destination instead of pushing onto it; animated, the screens cross-fade
// over 0.2 s.
class OVLReplacementStoryboardSegue : public ui::StoryboardSegue {
public:
    static constexpr double kCrossDissolveDuration = 0.2;

    // The storyboard's initialiser: no navigation controller yet.
    OVLReplacementStoryboardSegue(std::string identifier, ui::ViewControllerRef source,
                                  ui::ViewControllerRef destination);
    OVLReplacementStoryboardSegue(std::string identifier, ui::ViewControllerRef source,
                                  ui::ViewControllerRef destination,
                                  std::shared_ptr<ui::NavigationController> navigationController);

    // The storyboard's factory for this class.
    static ui::StoryboardSegueRef make(const std::string& identifier, ui::ViewControllerRef source,
                                       ui::ViewControllerRef destination);

    bool animated() const { return animated_; }
    void setAnimated(bool animated) { animated_ = animated; }
    const std::shared_ptr<ui::NavigationController>& navigationController() const { return navigationController_; }
    void setNavigationController(std::shared_ptr<ui::NavigationController> nav) { navigationController_ = std::move(nav); }

    void perform() override;

private:
    bool animated_ = false;
    std::shared_ptr<ui::NavigationController> navigationController_;
};

}  // namespace ovl
