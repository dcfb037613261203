/*
 * Registers a function rather than a scene, so the scene is built only when that function is
 * called.
 */
#include "tablet/channel/register_channel_scene.h"

#include "tablet/channel/channel_scene.h"
#include "tablet/core/main_view.h"
#include "tablet/data/store.h"

namespace OVL::LiveLayer {

void registerChannelScene()
{
    MainView::registerSceneMaker(kCreateYourChannelScene, [] { return new Scene(Data::Store::instance()); });
}

}  // namespace OVL::LiveLayer
