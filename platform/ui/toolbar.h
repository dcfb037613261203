#pragma once

#include <vector>

#include "platform/ui/view_controller_navigation_item.h"

namespace ui {

// A bar of button items in a row, 44 points tall, on the bars' light grey
// with a hairline along its top: the buttons keep their fitting widths, 8
// points from the edges and 8 points apart, and flexible spaces share what
// room is left (none: the buttons sit from the left).
class Toolbar : public View {
public:
    static constexpr double kHeight = 44;
    static constexpr double kSpacing = 8;

    const std::vector<BarButtonItemRef>& items() const { return items_; }
    void setItems(std::vector<BarButtonItemRef> items);
    // The views standing for the items that are not spaces, in order.
    const std::vector<ViewRef>& itemViews() const { return views_; }

    Size sizeThatFits(Size size) const override { return {size.width, kHeight}; }
    void layoutSubviews() override;
    void draw(cairo_t* cr, const Rect& bounds) override;

private:
    std::vector<BarButtonItemRef> items_;
    std::vector<ViewRef> views_;
};

}  // namespace ui
