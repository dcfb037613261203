#pragma once

#include <glm/mat4x4.hpp>

#include "lmcode/source/point.h"
#include "lmcode/source/rect.h"

namespace lm {

// The modelview, projection and viewport in force when an object was last
// drawn, with the camera type. Input handling between frames converts points
// between window coordinates (y from the top) and the object's local space
// with it, so conversions see every ancestor's transform and the camera.
struct MatrixSet {
    glm::mat4 modelview{1.0f};
    glm::mat4 projection{1.0f};
    Rect viewport;
    int cameraType = 1;

    // Copies the current modelview, projection and viewport of the stacks.
    void capture();

    // Local point to window coordinates; z is the depth in 0 to 1.
    Point project(float x, float y, float z) const;
    Point project(const Point& p) const { return project(p.x, p.y, p.z); }
    // Window point to local coordinates, the inverse of project at any depth.
    // A set that cannot be inverted (drawn with scale 0, or never drawn, so
    // its viewport is empty) gives a point with NaN components, which no
    // bounds contain.
    Point unproject(float x, float y, float z) const;
    Point unproject(const Point& p) const { return unproject(p.x, p.y, p.z); }
};

}  // namespace lm
