#include "platform/glview/overlay_picture.h"

#include <algorithm>
#include <cstring>

namespace glview {

namespace {

// Rows of content this close together are blended as one rectangle: fewer
// draws for a few transparent rows blended in vain.
constexpr int kJoinGap = 16;

}  // namespace

OverlayPicture::Extent OverlayPicture::contentOf(const std::uint32_t* row, int width)
{
    int first = 0;
    while (first < width && row[first] == 0) ++first;
    if (first == width) return {};
    int end = width;
    while (row[end - 1] == 0) --end;
    return {first, end};
}

void OverlayPicture::clear()
{
    width_ = height_ = 0;
    pixels_.clear();
    rowContent_.clear();
    content_.clear();
}

std::vector<RowRun> OverlayPicture::take(const std::uint8_t* argb, int width, int height, int stride)
{
    const std::size_t rowBytes = std::size_t(width) * 4;
    const bool resized = width != width_ || height != height_;
    if (resized) {
        width_ = width;
        height_ = height;
        pixels_.assign(std::size_t(width) * height, 0);
        rowContent_.assign(std::size_t(height), Extent{});
    }
    std::vector<RowRun> changed;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* given = argb + std::size_t(y) * std::size_t(stride);
        std::uint32_t* kept = &pixels_[std::size_t(y) * width];
        if (!resized && std::memcmp(kept, given, rowBytes) == 0) continue;
        std::memcpy(kept, given, rowBytes);
        rowContent_[std::size_t(y)] = contentOf(kept, width);
        if (!changed.empty() && changed.back().end == y) changed.back().end = y + 1;
        else changed.push_back({y, y + 1});
    }
    if (!changed.empty()) findContent();
    return changed;
}

void OverlayPicture::findContent()
{
    content_.clear();
    int bandEnd = -kJoinGap - 1;
    for (int y = 0; y < height_; ++y) {
        const Extent extent = rowContent_[std::size_t(y)];
        if (extent.first == extent.end) continue;
        if (!content_.empty() && y - bandEnd <= kJoinGap) {
            PixelRect& band = content_.back();
            const int left = std::min(band.x, extent.first);
            const int right = std::max(band.x + band.width, extent.end);
            band = {left, band.y, right - left, y + 1 - band.y};
        } else {
            content_.push_back({extent.first, y, extent.end - extent.first, 1});
        }
        bandEnd = y + 1;
    }
}

}  // namespace glview
