/*
 * Ties four scene identifiers to factories for their screens; no screen is made at registration,
 * as each factory builds a new one per call.
 */
#include "phone/browse/more_screens_scenes.h"

#include "phone/browse/about_view_controller.h"
#include "phone/browse/data_integrity_report_view_controller.h"
#include "phone/browse/feed_settings_view_controller.h"
#include "phone/browse/more_view_controller.h"
#include "phone/shell/storyboard_iphone.h"

namespace ovl {

namespace {

// The lambda needs no capture because the template argument fixes the screen's type; the
// storyboard passed to it is not used.
template <class Screen>
void registerScene(const char* identifier)
{
    registerOVLStoryboardIPhoneScene(identifier,
                                     [](ui::Storyboard&) -> ui::ViewControllerRef { return std::make_shared<Screen>(); });
}

}  // namespace

void registerOVLMoreScreensScenes()
{
    registerScene<OVLAboutViewController>(kOVLAboutViewControllerScene);
    registerScene<OVLMoreViewController>(kOVLMoreViewControllerScene);
    registerScene<OVLDataSettingsViewController>(kOVLDataSettingsViewControllerScene);
    registerScene<OVLDataIntegrityReportViewController>(kOVLDataIntegrityReportViewControllerScene);
}

}  // namespace ovl
