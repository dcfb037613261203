/*
 * Ties the settings scene's id to a maker that builds a new scene on each call.
 */
#include "tablet/settings/register_settings_scene.h"

#include "tablet/core/main_view.h"
#include "tablet/data/store.h"
#include "tablet/settings/settings_scene.h"

namespace OVL::Settings {

void registerSettingsScene()
{
    MainView::registerSceneMaker(kSettingsScene, [] { return new Scene(Data::Store::instance()); });
}

}  // namespace OVL::Settings
