#pragma once

#include <algorithm>
#include <cstdlib>

#include "platform/ui/image.h"

namespace ui::test {

// The largest difference of one colour channel between two pictures of the
// same pixel size.
inline int largestChannelDifference(const Image& a, const Image& b)
{
    cairo_surface_flush(a.surface());
    cairo_surface_flush(b.surface());
    int worst = 0;
    for (int y = 0; y < a.pixelHeight(); ++y) {
        const auto* rowA = cairo_image_surface_get_data(a.surface()) + y * cairo_image_surface_get_stride(a.surface());
        const auto* rowB = cairo_image_surface_get_data(b.surface()) + y * cairo_image_surface_get_stride(b.surface());
        for (int x = 0; x < a.pixelWidth() * 4; ++x) worst = std::max(worst, std::abs(rowA[x] - rowB[x]));
    }
    return worst;
}

}  // namespace ui::test
