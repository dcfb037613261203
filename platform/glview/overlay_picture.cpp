/*
 * Stores each new picture row by row, then has the squares under the changed rows classified
 * again. The revision goes up once per changed picture, which tells a holder of older quads to ask
 * again.
 */
#include "platform/glview/overlay_picture.h"

#include <cstring>

namespace glview {

void OverlayPicture::clear()
{
    width_ = height_ = 0;
    pixels_.clear();
    tiles_.reset(0, 0);
    ++revision_;
}

std::vector<RowRun> OverlayPicture::take(const std::uint8_t* argb, int width, int height, int stride)
{
    const std::size_t rowBytes = std::size_t(width) * 4;
    const bool resized = width != width_ || height != height_;
    if (resized) {
        width_ = width;
        height_ = height;
        pixels_.assign(std::size_t(width) * height, 0);
        tiles_.reset(width, height);
    }
    std::vector<RowRun> changed;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* given = argb + std::size_t(y) * std::size_t(stride);
        std::uint32_t* kept = &pixels_[std::size_t(y) * width];
        if (!resized && std::memcmp(kept, given, rowBytes) == 0) continue;
        std::memcpy(kept, given, rowBytes);
        // Changed rows 3, 4 and 7 give the runs {3, 5} and {7, 8}.
        if (!changed.empty() && changed.back().end == y) changed.back().end = y + 1;
        else changed.push_back({y, y + 1});
    }
    // Waits until all rows are copied, because a square also reads rows outside the run.
    for (const RowRun& run : changed) tiles_.update(pixels_.data(), run.first, run.end);
    if (!changed.empty()) ++revision_;
    return changed;
}

}  // namespace glview
