/*
 * Masks by stencil: set-up draws the shape as a triangle fan with colour writes off, then makes
 * later draws test the values it left, and set-down turns that test off. Without a shape both
 * steps do nothing, so the object draws unmasked.
 */
#include "lmcode/source/geometry_mask.h"

#include "lmcode/source/draw.h"
#include "lmcode/source/gl_state.h"
#include "lmcode/source/shape2d.h"

namespace lm {

GeometryMask::GeometryMask(Shape2D* maskShape, bool clearStencil, bool inverseMask)
    : clearsStencil(clearStencil), inverse(inverseMask), shape(maskShape)
{
}

GeometryMask::~GeometryMask() = default;

ObjectModifier* GeometryMask::copy() const
{
    auto* mask = new GeometryMask(shape ? static_cast<Shape2D*>(shape->copy()) : nullptr, clearsStencil, false);
    mask->enabled = enabled;
    return mask;
}

void GeometryMask::doSetUp(Object&)
{
    if (!shape) {
        return;
    }
    OpenGLState& state = OpenGLState::get();
    state.startStencilMask(clearsStencil);
    state.pushModelview();
    shape->applyTransform();
    // Must come after applyTransform and before popModelview: the pixel bounds are worked out from
    // the current matrices, which here include the shape's own transform.
    state.addStencilPoints(shape->points);
    drawPoints(shape->points, GL_TRIANGLE_FAN);
    state.popModelview();
    state.useStencilMask(inverse);
}

void GeometryMask::doSetDown(Object*)
{
    if (shape) {
        OpenGLState::get().disableStencil();
    }
}

bool GeometryMask::addDrawState(DrawState& state) const
{
    state.add(clearsStencil);
    state.add(inverse);
    state.add(shape.get());
    // Without a shape there is nothing further to add, and the answer is true.
    return !shape || shape->addDrawStateTree(state);
}

bool GeometryMask::pointInside(const Point& point) const
{
    if (!shape) {
        return false;
    }
    Rect bounds = shape->getBounds();
    bounds.setPosition(shape->position.x, shape->position.y);
    return bounds.contains(point);
}

}  // namespace lm
