/*
 * Links scene identifiers with factories in the phone storyboard, so no controller is built until
 * a factory runs. Both factories here make a new controller on each run and ignore the storyboard
 * passed in; the TV provider scene has its own registration function.
 */
#include "phone/features/features_scenes.h"

#include "phone/features/artifacts_view_controller.h"
#include "phone/features/quick_picks_view_controller.h"
#include "phone/features/tv_provider_view_controller.h"
#include "phone/shell/storyboard_iphone.h"

namespace ovl {

void registerOVLFeaturesScenes()
{
    registerOVLStoryboardIPhoneScene(kOVLArtifactsViewControllerScene, [](ui::Storyboard&) -> ui::ViewControllerRef {
        return std::make_shared<OVLArtifactsViewController>();
    });
    registerOVLStoryboardIPhoneScene(kOVLQuickPicksViewControllerScene, [](ui::Storyboard&) -> ui::ViewControllerRef {
        return std::make_shared<OVLQuickPicksViewController>();
    });
    registerOVLTVProviderScene();
}

}  // namespace ovl
