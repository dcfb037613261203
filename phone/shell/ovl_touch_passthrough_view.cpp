/*
 * Offers a touch to the subviews before the view's own bounds are considered, and falls back to
 * the platform's hit test when none of them takes it.
 */
#include "phone/shell/ovl_touch_passthrough_view.h"

namespace ovl {

std::shared_ptr<ui::View> OVLTouchPassthroughView::hitTest(ui::Point point, const ui::TouchEvent* event)
{
    if (!clipsToBounds() && !isHidden() && alpha() > 0) {
        const auto& subs = subviews();
        // Later subviews lie on top, so going backwards gives the frontmost one the first chance.
        for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
            const ui::Point local = convertPointTo(point, it->get());
            if (auto hit = (*it)->hitTest(local, event)) return hit;
        }
    }
    return View::hitTest(point, event);
}

}  // namespace ovl
