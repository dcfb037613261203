/*
 * Keeps the current projection, modelview and viewport as the last entries of three stacks, which
 * a push duplicates and a pop drops. Transform calls multiply the top modelview on the right, so
 * the transform issued last acts first on a vertex. A caller that needs the earlier matrix back
 * pushes before transforming and pops afterwards.
 */
#include "lmcode/source/matrix_stacks.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

namespace lm {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

template <typename Stack>
void popKeepingFirst(Stack& stack) {
    // An empty stack would make back() undefined, so one entry stays even when pops outnumber
    // pushes.
    if (stack.size() > 1) {
        stack.pop_back();
    }
}

}  // namespace

MatrixStacks::MatrixStacks() { reset(); }

void MatrixStacks::reset() {
    // The screen scale is not part of the stacks and keeps its value.
    viewportStack_.assign(1, Rect());
    projectionStack_.assign(1, glm::mat4(1.0f));
    modelviewStack_.assign(1, glm::mat4(1.0f));
}

glm::mat4 MatrixStacks::getModelviewProjection() const { return projectionStack_.back() * modelviewStack_.back(); }

void MatrixStacks::pushModelview() { modelviewStack_.push_back(modelviewStack_.back()); }
void MatrixStacks::popModelview() { popKeepingFirst(modelviewStack_); }
void MatrixStacks::pushProjection() { projectionStack_.push_back(projectionStack_.back()); }
void MatrixStacks::popProjection() { popKeepingFirst(projectionStack_); }
void MatrixStacks::pushViewport() { viewportStack_.push_back(viewportStack_.back()); }
void MatrixStacks::popViewport() { popKeepingFirst(viewportStack_); }

// Moving by nothing, scaling by 1 and turning by 0 leave the matrix exactly
// as it is; the draw walk asks for all three for nearly every node.
void MatrixStacks::translate(float x, float y, float z) {
    if (x == 0 && y == 0 && z == 0) {
        return;
    }
    modelviewStack_.back() = glm::translate(modelviewStack_.back(), glm::vec3(x, y, z));
}

void MatrixStacks::scale(float x, float y, float z) {
    if (x == 1 && y == 1 && z == 1) {
        return;
    }
    modelviewStack_.back() = glm::scale(modelviewStack_.back(), glm::vec3(x, y, z));
}

void MatrixStacks::rotate(float degrees, float x, float y, float z) {
    // At angle 0 the axis is not normalised either, so a zero axis does no harm there.
    if (degrees == 0) {
        return;
    }
    modelviewStack_.back() =
        glm::rotate(modelviewStack_.back(), degrees * kDegreesToRadians, glm::normalize(glm::vec3(x, y, z)));
}

void MatrixStacks::setOrthoProjection(float left, float right, float bottom, float top, float nearZ, float farZ) {
    // With a screen scale of 2, right 320 and bottom 480 become 640 and 960; left and top go in
    // unscaled.
    projectionStack_.back() =
        glm::ortho(left, right * screenScale_, bottom * screenScale_, top, nearZ, farZ);
}

MatrixStacks& matrixStacks() {
    static MatrixStacks* const stacks = new MatrixStacks();
    return *stacks;
}

}  // namespace lm
