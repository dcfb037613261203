/*
 * Turns two kinds of raw input into notifications on the default center. The observers attached by
 * install() pass each event to the static handlers, which drop whatever is not a shake or a
 * status-bar tap.
 */
#include "services/app/ovl_application.h"

#include "platform/foundation/notification_center.h"

namespace ovl {

void OVLApplication::install(ui::Application& application)
{
    application.addMotionObserver([](ui::MotionSubtype subtype) { motionEnded(subtype); });
    // The observer holds the application by reference, so the application must outlive it.
    application.addTouchesEndedObserver([&application](const ui::TouchEvent& event) { touchesEnded(application, event); });
}

void OVLApplication::motionEnded(ui::MotionSubtype subtype)
{
    if (subtype != ui::MotionSubtype::Shake) return;
    foundation::NotificationCenter::defaultCenter().post(OVLApplicationDidReceiveMotionShakeEventNotification);
}

void OVLApplication::touchesEnded(const ui::Application& application, const ui::TouchEvent& event)
{
    // Only the first touch counts; later fingers in the same event are not tested.
    const ui::Point location = event.allTouches.empty() ? ui::Point{} : event.allTouches.front()->locationInWindow;
    if (application.statusBarFrame().contains(location)) {
        foundation::NotificationCenter::defaultCenter().post(OVLApplicationDidReceiveStatusBarTapEventNotification);
    }
}

}  // namespace ovl
