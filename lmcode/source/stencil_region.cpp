/*
 * Tracks which pixels of the stencil may be non-zero. pixelBoundsOf turns a mask's points into a
 * pixel box, and StencilRegion::add merges such boxes into one rectangle that encloses them.
 */
#include "lmcode/source/stencil_region.h"

#include <algorithm>
#include <cmath>

#include <glm/vec4.hpp>

namespace lm {

PixelBox pixelBoundsOf(const std::vector<Point>& points, const glm::mat4& modelviewProjection, const PixelBox& viewport)
{
    float left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;
    for (const Point& point : points) {
        const glm::vec4 clip = modelviewProjection * glm::vec4(point.x, point.y, point.z, 1.0f);
        // Written as a negation so that a NaN w also falls back to the whole viewport.
        if (!(clip.w > 0.0f)) return viewport;
        float x = float(viewport.x) + (clip.x / clip.w + 1.0f) * 0.5f * float(viewport.width);
        float y = float(viewport.y) + (clip.y / clip.w + 1.0f) * 0.5f * float(viewport.height);
        if (!std::isfinite(x) || !std::isfinite(y)) return viewport;
        // Nothing is drawn outside the viewport.
        x = std::clamp(x, float(viewport.x), float(viewport.x + viewport.width));
        y = std::clamp(y, float(viewport.y), float(viewport.y + viewport.height));
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    if (points.empty()) return PixelBox{};
    // Widened outwards: x from 10.2 to 19.5 gives 9 to 21, a width of 12.
    const int x0 = int(std::floor(left)) - 1, y0 = int(std::floor(bottom)) - 1;
    const int x1 = int(std::ceil(right)) + 1, y1 = int(std::ceil(top)) + 1;
    return PixelBox{x0, y0, x1 - x0, y1 - y0};
}

void StencilRegion::add(const PixelBox& added)
{
    // Unknown already covers the whole buffer, and an empty box adds nothing.
    if (state == State::Unknown || added.width <= 0 || added.height <= 0) return;
    if (state == State::Clear) {
        // After a clear the old box is stale, so it is replaced, not merged.
        box = added;
    } else {
        // The far edges are computed first, because box.x and box.y are overwritten next.
        const int x1 = std::max(box.x + box.width, added.x + added.width);
        const int y1 = std::max(box.y + box.height, added.y + added.height);
        box.x = std::min(box.x, added.x);
        box.y = std::min(box.y, added.y);
        box.width = x1 - box.x;
        box.height = y1 - box.y;
    }
    state = State::Written;
}

}  // namespace lm
