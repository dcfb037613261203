// The side menu's Settings and Development entries open these screens.
#include <gtest/gtest.h>

#include "phone/browse/about_view_controller.h"
#include "phone/browse/data_integrity_report_view_controller.h"
#include "phone/browse/feed_settings_view_controller.h"
#include "phone/browse/more_screens_scenes.h"
#include "phone/browse/more_view_controller.h"
#include "phone/shell/app_menu_table.h"
#include "phone/shell/storyboard_iphone.h"
#include "platform/ui/storyboard.h"

namespace ovl {
namespace {

// A segue identifier is first turned into a scene name by ovlDestinationSceneForSegueIdentifier,
// and the storyboard then builds that scene. The cast to the concrete class is the real check,
// since a scene that yields another class casts to null and fails. Both registrations come before
// the storyboard is used.
TEST(MoreScreensScenes, TheMenusSeguesReachTheScreensInsteadOfStandIns)
{
    registerOVLMoreScreensScenes();
    registerOVLStoryboardIPhone();
    auto storyboard = ui::Storyboard::named(kOVLStoryboardIPhoneName);
    ASSERT_TRUE(storyboard);
    const auto scene = [&](const char* segue) {
        return storyboard->instantiateViewControllerWithIdentifier(ovlDestinationSceneForSegueIdentifier(segue));
    };
    EXPECT_TRUE(std::dynamic_pointer_cast<OVLAboutViewController>(scene("showOVLAboutViewController")));
    EXPECT_TRUE(std::dynamic_pointer_cast<OVLMoreViewController>(scene("showOVLMoreViewController")));
    EXPECT_TRUE(std::dynamic_pointer_cast<OVLDataSettingsViewController>(scene("showOVLDataSettingsViewController")));
    EXPECT_TRUE(std::dynamic_pointer_cast<OVLDataIntegrityReportViewController>(
        scene("showOVLDataIntegrityReportViewController")));
    // The registrations outlive this test, so they are taken back here and later tests do not find
    // these screens. The casts above use EXPECT, so a failed one still reaches this loop.
    for (const char* identifier : {kOVLAboutViewControllerScene, kOVLMoreViewControllerScene,
                                   kOVLDataSettingsViewControllerScene, kOVLDataIntegrityReportViewControllerScene})
        unregisterOVLStoryboardIPhoneScene(identifier);
}

}  // namespace
}  // namespace ovl
