/*
 * Moves and resizes views by reading the frame, changing one part and setting the whole frame
 * again. Origin and size changes are applied as given, while single-value changes go through
 * integralRect, which rounds the frame outward.
 */
#include "tablet/player/frame_mod.h"

#include <algorithm>
#include <cmath>

namespace OVL {

// Edges are put in order before rounding, so finite input gives no negative size: x 10.4 with
// width 20.3 ends at 30.7 and becomes x 10, width 21.
ui::Rect integralRect(const ui::Rect& frame)
{
    const double x = std::floor(std::min(frame.minX(), frame.maxX()));
    const double y = std::floor(std::min(frame.minY(), frame.maxY()));
    return ui::Rect::make(x, y, std::ceil(std::max(frame.minX(), frame.maxX())) - x,
                          std::ceil(std::max(frame.minY(), frame.maxY())) - y);
}

void setOrigin(ui::View& view, ui::Point origin)
{
    ui::Rect frame = view.frame();
    frame.origin = origin;
    view.setFrame(frame);
}

void setSize(ui::View& view, ui::Size size)
{
    ui::Rect frame = view.frame();
    frame.size = size;
    view.setFrame(frame);
}

namespace {

// Changes the frame, then applies it made integral.
template <class Change>
void changeIntegral(ui::View& view, Change change)
{
    // All four values are rounded, not just the changed one: x 10.5 on a width of 20 gives x 10
    // and width 21.
    ui::Rect frame = view.frame();
    change(frame);
    view.setFrame(integralRect(frame));
}

}  // namespace

void setX(ui::View& view, double x) { changeIntegral(view, [x](ui::Rect& frame) { frame.origin.x = x; }); }
void setY(ui::View& view, double y) { changeIntegral(view, [y](ui::Rect& frame) { frame.origin.y = y; }); }
void setWidth(ui::View& view, double width)
{
    changeIntegral(view, [width](ui::Rect& frame) { frame.size.width = width; });
}
void setHeight(ui::View& view, double height)
{
    changeIntegral(view, [height](ui::Rect& frame) { frame.size.height = height; });
}

}  // namespace OVL
