/*
 * Makes the bar see-through when it is constructed, then overrides sizing and hit testing so that
 * it is taller yet claims only touches on its controls.
 */
#include "phone/shell/ovl_navigation_bar.h"

#include "platform/ui/control.h"

namespace ovl {

OVLNavigationBar::OVLNavigationBar() { configure(); }

void OVLNavigationBar::configure()
{
    setTranslucent(true);
    // Blank images stand in for the default background and shadow; the clear colour below hides
    // the title while its text stays set.
    setBackgroundImage(ui::Image::blank({1, 1}, 1));
    setShadowImage(ui::Image::blank({1, 1}, 1));
    ui::TextAttributes title = titleTextAttributes();
    title.foregroundColor = ui::Color::clear();
    setTitleTextAttributes(title);
}

ui::Size OVLNavigationBar::sizeThatFits(ui::Size size) const
{
    ui::Size fitted = NavigationBar::sizeThatFits(size);
    fitted.height += kExtraHeight;
    return fitted;
}

bool OVLNavigationBar::pointInside(ui::Point point, const ui::TouchEvent*) const
{
    // Only direct subviews are tested, so a control nested inside a plain container view does not
    // make the bar take the touch.
    for (const auto& sub : subviews()) {
        if (dynamic_cast<const ui::Control*>(sub.get()) && sub->frame().contains(point)) return true;
    }
    return false;
}

}  // namespace ovl
