#pragma once

#include <deque>

#include <glm/mat4x4.hpp>

#include "lmcode/source/rect.h"

namespace lm {

// The projection, modelview and viewport stacks every draw goes through.
// The scene-graph draw walk pushes and transforms the modelview around each
// object; cameras and frame buffers push and replace the projection and the
// viewport. Matrices are column-major glm matrices and reach GL only when a
// drawing function uploads them, so the stacks work without a GL context.
// The GL state forwards its matrix and viewport operations here and applies
// the viewport to GL itself.
//
// The current value of each stack is its last entry. Each stack always keeps
// its initial entry: a pop with nothing pushed leaves it in place.
class MatrixStacks {
public:
    MatrixStacks();

    glm::mat4 getModelview() const { return modelviewStack_.back(); }
    glm::mat4 getProjection() const { return projectionStack_.back(); }
    // Current projection × current modelview.
    glm::mat4 getModelviewProjection() const;

    void pushModelview();
    void popModelview();
    void pushProjection();
    void popProjection();

    void setModelview(const glm::mat4& matrix) { modelviewStack_.back() = matrix; }
    void setProjection(const glm::mat4& matrix) { projectionStack_.back() = matrix; }

    // Each multiplies the current modelview on the right.
    void translate(float x, float y, float z);
    void scale(float x, float y, float z);
    // Degrees about the axis (x, y, z), which is normalised. With y growing
    // downward a positive angle about z turns clockwise on screen.
    void rotate(float degrees, float x, float y, float z);

    // Current projection = ortho(left, right × s, bottom × s, top, near, far),
    // s being the screen scale.
    void setOrthoProjection(float left, float right, float bottom, float top, float nearZ, float farZ);

    // The viewport in window points; the GL viewport is this times the screen scale.
    void setViewport(const Rect& viewport) { viewportStack_.back() = viewport; }
    void setViewport(float x, float y, float width, float height) { setViewport(Rect(x, y, width, height)); }
    Rect getViewport() const { return viewportStack_.back(); }
    void pushViewport();
    void popViewport();

    // Points to pixels; 1 until the window sets it.
    float getScreenScale() const { return screenScale_; }
    void setScreenScale(float scale) { screenScale_ = scale; }

    // Back to one identity matrix per matrix stack and one zero viewport.
    void reset();

private:
    std::deque<Rect> viewportStack_;
    std::deque<glm::mat4> projectionStack_;
    std::deque<glm::mat4> modelviewStack_;
    float screenScale_ = 1.0f;
};

// The process-wide stacks, created on first use and never destroyed.
MatrixStacks& matrixStacks();

}  // namespace lm
