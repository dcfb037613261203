#pragma once

#include <cstdint>
#include <vector>

namespace media {

// One decoded picture, RGBA with 8 bits per channel, rows top to bottom and
// no padding: the form both a cairo surface copy and a GL texture upload take.
struct VideoFrame {
    int width = 0;
    int height = 0;
    double time = 0;  // presentation time in the item, seconds
    std::vector<std::uint8_t> rgba;

    // The pixel at (x, y) as {r, g, b, a}.
    const std::uint8_t* pixel(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

}  // namespace media
