/*
 * Starts the phone application by naming two classes to the platform: a fixed principal class and
 * a delegate picked from the device idiom. registerPhoneApplicationClasses ties class names to the
 * code that installs or creates them; ovlMain does not call it, so registration is a separate
 * step.
 */
#include "phone/shell/entry_point.h"

#include "phone/shell/app_delegate.h"
#include "services/app/ovl_application.h"
#include "phone/shell/storyboard_iphone.h"
#include "platform/ui/application_main.h"

namespace ovl {

std::string applicationDelegateClassNameForIdiom(ui::UserInterfaceIdiom idiom)
{
    return idiom == ui::UserInterfaceIdiom::Pad ? kTabletAppDelegateClassName : OVLAppDelegate::kClassName;
}

void registerPhoneApplicationClasses()
{
    // The principal class is registered with a function that installs it on the shared
    // application, while the delegate below gets a factory that makes a new object on every call.
    ui::ApplicationClasses::registerPrincipal(OVLApplication::kClassName,
                                              [] { OVLApplication::install(ui::Application::shared()); });
    ui::ApplicationClasses::registerDelegate(OVLAppDelegate::kClassName, [] { return std::make_shared<OVLAppDelegate>(); });
    registerOVLStoryboardIPhone();
}

int ovlMain(int argc, char** argv)
{
    return ui::applicationMain(argc, argv, OVLApplication::kClassName,
                               applicationDelegateClassNameForIdiom(ui::Device::idiom()));
}

}  // namespace ovl
