#pragma once

#include "platform/ui/view.h"

namespace OVL {

// How the player screen's views move and size views: a new origin or size
// is taken exactly; a new x, y, width or height is taken and then the frame
// is made integral (origin rounded down, far edges rounded up to whole
// points) before it is applied.
ui::Rect integralRect(const ui::Rect& frame);
void setOrigin(ui::View& view, ui::Point origin);
void setSize(ui::View& view, ui::Size size);
void setX(ui::View& view, double x);
void setY(ui::View& view, double y);
void setWidth(ui::View& view, double width);
void setHeight(ui::View& view, double height);

}  // namespace OVL
