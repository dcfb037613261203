#include "phone/shell/storyboard_iphone.h"

#include "phone/shell/ovl_navigation_bar.h"
#include "phone/shell/ovl_view_controller.h"
#include "phone/shell/theme_colors.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"

namespace ovl {

void registerOVLStoryboardIPhone()
{
    ui::Storyboard::registerStoryboard(kOVLStoryboardIPhoneName, [](ui::Storyboard& storyboard) {
        storyboard.setInitialScene(kOVLRootNavigationControllerScene);
        storyboard.addScene(kOVLRootNavigationControllerScene, [](ui::Storyboard&) -> ui::ViewControllerRef {
            auto nav = std::make_shared<ui::NavigationController>([] { return std::make_shared<OVLNavigationBar>(); });
            auto root = std::make_shared<OVLViewController>();
            root->view()->setBackgroundColor(ovlBaseBlackColor());
            nav->setViewControllers({root}, false);
            return nav;
        });
    });
}

}  // namespace ovl
