#pragma once

#include "platform/ui/navigation_controller_bar.h"

namespace ovl {

// The phone's navigation bar: transparent, 8 points taller than the
// platform's, its own title never shown (screens draw their titles), and
// touches outside its controls pass through to the content beneath.
class OVLNavigationBar : public ui::NavigationBar {
public:
    static constexpr double kExtraHeight = 8;

    OVLNavigationBar();
    void configure();

    ui::Size sizeThatFits(ui::Size size) const override;
    bool pointInside(ui::Point point, const ui::TouchEvent* event) const override;
};

}  // namespace ovl
