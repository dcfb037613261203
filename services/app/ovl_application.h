#pragma once

#include <string_view>

#include "platform/ui/application.h"

namespace ovl {

inline constexpr std::string_view OVLApplicationDidReceiveMotionShakeEventNotification =
    "OVLApplicationDidReceiveMotionShakeEventNotification";
inline constexpr std::string_view OVLApplicationDidReceiveStatusBarTapEventNotification =
    "OVLApplicationDidReceiveStatusBarTapEventNotification";

// The application object's own input handling, installed on the platform's
// application: a shake becomes the shake notification, a touch that ends
// inside the status bar the status-bar tap notification (both posted on the
// default center with no object and no user info).
class OVLApplication {
public:
    static constexpr const char* kClassName = "OVLApplication";

    // Attaches the handlers to the application (once per application object).
    static void install(ui::Application& application);

    static void motionEnded(ui::MotionSubtype subtype);
    static void touchesEnded(const ui::Application& application, const ui::TouchEvent& event);
};

}  // namespace ovl
