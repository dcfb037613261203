/*
 * Updates the framework's orientation whenever rotation is queried, and filters hits on the
 * container.
 */
#include "tablet/core/root_view_controller.h"

#include "tablet/core/app_delegate.h"

bool MyVC::shouldAutorotate() const
{
    AppDelegate::updateOrientationFromDevice();
    return true;
}

std::shared_ptr<ui::View> MyVCView::hitTest(ui::Point point, const ui::TouchEvent* event)
{
    auto hit = ui::View::hitTest(point, event);
    // A hit on a view inside the container is passed on unchanged.
    return hit.get() == this ? nullptr : hit;
}
