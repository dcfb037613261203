#pragma once

#include <cairo.h>

#include "platform/ui/geometry.h"

namespace ui {

// Clips the context to the whole device pixels that the rectangle (in user
// space) touches. Drawing that stays inside the rectangle looks the same with
// and without the clip, and a group pushed after it is only that large.
void clipToPixelsCovering(cairo_t* cr, const Rect& rect);
// Adds those pixels to the current path as a rectangle (several such
// rectangles clip to their union).
void addPixelsCovering(cairo_t* cr, const Rect& rect);

}  // namespace ui
