/*
 * Gives the main view a maker for each browse page. The store is fetched inside the makers, so it
 * is first asked for when a page is made, not at registration. The show page has a registration
 * call of its own and takes no scene number.
 */
#include "tablet/browse/register_browse_scenes.h"

#include "tablet/browse/featured_scene.h"
#include "tablet/browse/find_a_show_scene.h"
#include "tablet/browse/schedule_scene.h"
#include "tablet/browse/show_page_scene.h"
#include "tablet/core/main_view.h"
#include "tablet/data/store.h"

namespace OVL::Browse {

void registerBrowseScenes()
{
    MainView::registerSceneMaker(kFeaturedScene, [] { return new Featured::Scene(Data::Store::instance()); });
    MainView::registerSceneMaker(kFindAShowScene, [] { return new FindAShow::Scene(Data::Store::instance()); });
    MainView::registerShowPageMaker([] { return new ShowPage::Scene(Data::Store::instance()); });
    MainView::registerSceneMaker(kScheduleScene, [] { return new ScheduleView::Scene(Data::Store::instance().schedule()); });
}

}  // namespace OVL::Browse
