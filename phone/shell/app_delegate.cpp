#include "phone/shell/app_delegate.h"

#include "phone/shell/storyboard_iphone.h"
#include "phone/shell/theme_colors.h"
#include "platform/foundation/log.h"
#include "platform/ui/screen.h"
#include "platform/ui/storyboard.h"

namespace ovl {

bool OVLAppDelegate::didFinishLaunchingWithOptions(const foundation::Dictionary&)
{
    window_ = ui::View::make<ui::Window>(ui::Screen::main().bounds());
    window_->setBackgroundColor(ovlBaseBlackColor());
    auto storyboard = ui::Storyboard::named(kOVLStoryboardIPhoneName);
    if (!storyboard) {
        foundation::log(foundation::LogLevel::Error, "the phone storyboard is not registered");
        return false;
    }
    window_->setRootViewController(storyboard->instantiateInitialViewController());
    window_->makeKeyAndVisible();
    return true;
}

}  // namespace ovl
