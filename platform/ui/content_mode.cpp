/*
 * Computes the rectangle for content inside bounds: the scale modes size it from the bounds, and
 * the other modes keep its size and only move it.
 */
#include "platform/ui/content_mode.h"

#include <algorithm>

namespace ui {

Rect contentRect(ContentMode mode, Size size, const Rect& b)
{
    // A zero width or height would divide by zero below.
    if (size.width <= 0 || size.height <= 0) return b;
    switch (mode) {
    case ContentMode::ScaleToFill: return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        const double sx = b.width() / size.width;
        const double sy = b.height() / size.height;
        // Content 100 by 50 in bounds 200 by 200 has ratios 2 and 4: fit takes 2 for 200 by 100,
        // fill takes 4 for 400 by 200, overflowing the sides.
        const double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        const double w = size.width * s, h = size.height * s;
        return Rect::make(b.midX() - w / 2, b.midY() - h / 2, w, h);
    }
    default: break;
    }
    // Starts centred; a side or corner mode then replaces one or both coordinates, so Top keeps
    // the centred x.
    double x = b.midX() - size.width / 2;
    double y = b.midY() - size.height / 2;
    if (mode == ContentMode::Left || mode == ContentMode::TopLeft || mode == ContentMode::BottomLeft) x = b.minX();
    if (mode == ContentMode::Right || mode == ContentMode::TopRight || mode == ContentMode::BottomRight) x = b.maxX() - size.width;
    if (mode == ContentMode::Top || mode == ContentMode::TopLeft || mode == ContentMode::TopRight) y = b.minY();
    if (mode == ContentMode::Bottom || mode == ContentMode::BottomLeft || mode == ContentMode::BottomRight) y = b.maxY() - size.height;
    return Rect::make(x, y, size.width, size.height);
}

}  // namespace ui
