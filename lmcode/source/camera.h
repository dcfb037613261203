#pragma once

#include "lmcode/source/color.h"
#include "lmcode/source/object_modifier.h"
#include "lmcode/source/point.h"

namespace lm {

// A modifier that starts a view: it clears the screen (colour and stencil)
// and installs a projection for everything its object draws.
class Camera : public ObjectModifier {
public:
    Camera() = default;
    explicit Camera(const Color& clear) : clearColor(clear) {}

    void doSetUp(Object& object) override;
    void doSetDown(Object* object) override;

    virtual void setProjection() {}
    virtual void setModelview() {}
    // Depth test and face culling off.
    virtual void saveAndUpdateGLSettings();
    virtual void restoreGLSettings() {}

    Point fixedSize;
    bool clearsBackground = true;
    Color clearColor = Color::transparent;
    bool useFixedSize = false;
};

// The framework's 2D camera: the origin at the top-left corner, x to the
// right, y downward, one unit one window point (or, with a fixed size, one
// unit one pixel of that size).
class Camera2D : public Camera {
public:
    Camera2D() = default;
    explicit Camera2D(const Color& clear) : Camera(clear) {}

    ObjectModifier* copy() const override;
    void setProjection() override;
    void setFixedSize(bool enabled, const Point& size);
    bool addDrawState(DrawState& state) const override;
};

}  // namespace lm
