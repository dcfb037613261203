/*
 * Ties each Find screen's scene name to a factory that the storyboard calls to make the
 * controller. The factory first makes sure the scene has its push segue, then returns a new
 * screen.
 */
#include "phone/browse/find_screens_scenes.h"

#include "phone/browse/find_by_az_table_view_controller.h"
#include "phone/browse/find_by_schedule_view_controller.h"
#include "phone/browse/find_category_table_view_controller.h"
#include "phone/shell/storyboard_iphone.h"

namespace ovl {

namespace {

constexpr const char* kShowInfoScene = "OVLShowInfoViewController";

template <class Screen>
void registerScene(const char* scene, const char* showInfoSegue)
{
    // The lambda keeps the raw pointers, so both strings must outlive the registration; the
    // constants passed below do.
    registerOVLStoryboardIPhoneScene(scene, [scene, showInfoSegue](ui::Storyboard& board) -> ui::ViewControllerRef {
        // A board may build the same scene repeatedly, and this check keeps the segue from being
        // added again.
        if (!board.segue(scene, showInfoSegue)) board.addPushSegue(scene, showInfoSegue, kShowInfoScene);
        return std::make_shared<Screen>();
    });
}

}  // namespace

void registerOVLFindScreensScenes()
{
    registerScene<OVLFindByAZTableViewController>(kOVLFindByAZTableViewControllerScene, kOVLShowInfoSegueAZ);
    registerScene<OVLFindCategoryTableViewController>(kOVLFindCategoryTableViewControllerScene, kOVLShowInfoSegueCategory);
    registerScene<OVLFindByScheduleViewController>(kOVLFindByScheduleViewControllerScene, kOVLShowInfoSegueSchedule);
}

}  // namespace ovl
