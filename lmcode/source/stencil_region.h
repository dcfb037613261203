#pragma once

#include <vector>

#include <glm/mat4x4.hpp>

#include "lmcode/source/point.h"

namespace lm {

// A rectangle of frame buffer pixels in GL window coordinates (origin at the
// bottom left, as glViewport and glScissor take them).
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelBox&) const = default;
};

// The pixels that drawing `points` under `modelviewProjection` into a
// viewport of `viewport` pixels can touch: their bounds within the viewport,
// one pixel wider on each side; the whole viewport where a point lies behind
// the eye or is not finite.
PixelBox pixelBoundsOf(const std::vector<Point>& points, const glm::mat4& modelviewProjection, const PixelBox& viewport);

// What the bound frame buffer's stencil may hold other than 0, so that a
// clearing mask clears only that much: unknown (anything anywhere) until a
// clear of the whole buffer is seen, then the bounds of every mask drawn
// since. The pixels a clear leaves are the same either way.
class StencilRegion {
public:
    // Nothing is known about the stencil (a new frame, another frame buffer).
    void forget() { state = State::Unknown; }
    // The whole stencil buffer is 0.
    void cleared() { state = State::Clear; }
    // A mask wrote into these pixels.
    void add(const PixelBox& box);

    bool unknown() const { return state == State::Unknown; }
    // Nothing but 0 anywhere.
    bool clear() const { return state == State::Clear; }
    // Where the stencil may be other than 0, while neither unknown nor clear.
    const PixelBox& written() const { return box; }

private:
    enum class State { Unknown, Clear, Written };
    State state = State::Unknown;
    PixelBox box;
};

}  // namespace lm
