#pragma once

#include <memory>

#include "lmcode/source/object_modifier.h"
#include "lmcode/source/point.h"

namespace lm {

class Shape2D;

// Clips an object and its subtree to a shape through the stencil buffer
// (or, inverse, to everything but the shape). The shape is owned by the mask
// and placed in the masked object's coordinates; it is not part of the
// scene graph and is never drawn otherwise.
class GeometryMask : public ObjectModifier {
public:
    GeometryMask(Shape2D* maskShape, bool clearStencil, bool inverseMask);
    ~GeometryMask() override;

    ObjectModifier* copy() const override;
    void doSetUp(Object& object) override;
    void doSetDown(Object* object) override;
    bool addDrawState(DrawState& state) const override;

    // The point (masked object's coordinates) lies in the shape's bounds
    // moved to the shape's position, edges included; false without a shape.
    bool pointInside(const Point& point) const;

    Shape2D* getShape() const { return shape.get(); }

    bool clearsStencil;
    bool inverse;

private:
    std::unique_ptr<Shape2D> shape;
};

}  // namespace lm
