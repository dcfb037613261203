/*
 * Keeps a copy of the drawing matrices and converts points with it in both directions. Projecting
 * applies modelview, then projection, divides by w and maps to the viewport with y flipped;
 * unprojecting undoes these steps in reverse.
 */
#include "lmcode/source/matrix_set.h"

#include <limits>

#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include "lmcode/source/matrix_stacks.h"

namespace lm {

void MatrixSet::capture() {
    const MatrixStacks& stacks = matrixStacks();
    modelview = stacks.getModelview();
    projection = stacks.getProjection();
    viewport = stacks.getViewport();
}

Point MatrixSet::project(float x, float y, float z) const {
    const glm::vec4 clip = projection * (modelview * glm::vec4(x, y, z, 1.0f));
    // Maps -1 to 1 onto the viewport. At 1024 × 768 from the origin, 0.5 on both axes gives x =
    // 768 and y = 768 - 576 = 192.
    const float windowX = viewport.width * (clip.x / clip.w * 0.5f + 0.5f) + viewport.x;
    const float windowY = viewport.height - (viewport.y + viewport.height * (clip.y / clip.w * 0.5f + 0.5f));
    const float windowZ = clip.z / clip.w * 0.5f + 0.5f;
    return {windowX, windowY, windowZ};
}

Point MatrixSet::unproject(float x, float y, float z) const {
    const glm::mat4 combined = projection * modelview;
    const float determinant = glm::determinant(combined);
    if (viewport.width == 0.0f || viewport.height == 0.0f || determinant == 0.0f) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan, nan};
    }
    const glm::vec4 normalised((x - viewport.x) / viewport.width * 2.0f - 1.0f,
                               (viewport.height - y - viewport.y) / viewport.height * 2.0f - 1.0f,
                               z * 2.0f - 1.0f, 1.0f);
    const glm::vec4 local = glm::inverse(combined) * normalised;
    // The inverse generally leaves w different from 1, so the division is needed to get the point.
    return {local.x / local.w, local.y / local.w, local.z / local.w};
}

}  // namespace lm
