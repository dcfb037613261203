#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/touch.h"

namespace ui {

// One frame of a GL view: RGBA, 8 bits per channel, straight alpha, rows
// from the top.
struct GLFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool empty() const { return rgba.empty(); }
};

// A GL view shown under the toolkit's views by the window host: the host
// draws its latest frame first, composites the view tree over it every
// frame, and hands it the touches that miss every toolkit view.
class GLContentProvider {
public:
    virtual ~GLContentProvider() = default;
    virtual GLFrame currentFrame() = 0;
    // Touches in points of the GL view (which fills the window).
    virtual void touches(TouchPhase phase, const std::vector<std::pair<int, Point>>& touches) = 0;
};

}  // namespace ui
