/*
 * Allocates a rectangle with new, then places and fills it; the caller must attach or delete it.
 */
#include "tools/lmcode-demo/demo_palette.h"

#include "lmcode/source/rect_shape.h"

namespace demo {

lm::RectShape* panel(float x, float y, float w, float h, float radius, const lm::Color& fill)
{
    auto* shape = new lm::RectShape(w, h, radius);
    shape->position = lm::Point(x, y, 0);
    shape->fillColor = fill;
    return shape;
}

}  // namespace demo
