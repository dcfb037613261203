/*
 * Keeps a corner and a size, and works out the far edges when a rectangle is grown or tested.
 */
#include "lmcode/source/rect.h"

#include <algorithm>

namespace lm {

void Rect::set(float rx, float ry, float w, float h)
{
    x = rx;
    y = ry;
    width = w;
    height = h;
}

void Rect::setPosition(float rx, float ry)
{
    x = rx;
    y = ry;
}

void Rect::include(float px, float py)
{
    // All four edges are read before set overwrites the fields: (0, 0, 10, 10) including (-5, 4)
    // becomes (-5, 0, 15, 10).
    float left = std::min(x, px);
    float top = std::min(y, py);
    float right = std::max(x + width, px);
    float bottom = std::max(y + height, py);
    set(left, top, right - left, bottom - top);
}

void Rect::include(const Rect& other)
{
    include(other.getTopLeft());
    include(other.getBottomRight());
}

bool Rect::contains(float px, float py) const
{
    return px >= x && px <= x + width && py >= y && py <= y + height;
}

}  // namespace lm
