#pragma once

#include <array>
#include <cstdint>

namespace glview {

// The colour matrices a decoder tags its pictures with.
enum class YuvMatrix { bt601, bt709 };

// A 4:2:0 picture as a decoder made it: the Y plane at the picture's size,
// the U and V planes at half its width and height (rounded up), each row
// `linesizes` bytes after the one above (at least the plane's width).
struct YuvPicture {
    int width = 0;
    int height = 0;
    std::array<const std::uint8_t*, 3> planes{};
    std::array<int, 3> linesizes{};
    YuvMatrix matrix = YuvMatrix::bt601;
    bool fullRange = false;  // 0–255 rather than the studio range (Y 16–235, U and V 16–240)
    // Each U and V sample lies on the left Y sample of its pair (MPEG-2, H.264), not between the two.
    bool chromaSitedLeft = false;

    int planeWidth(int plane) const { return plane == 0 ? width : (width + 1) / 2; }
    int planeHeight(int plane) const { return plane == 0 ? height : (height + 1) / 2; }
};

// rgb = matrix × (yuv − offset) on samples scaled to 0–1, the matrix in GL's
// column order.
struct YuvToRgb {
    std::array<float, 9> matrix{};
    std::array<float, 3> offset{};
};
YuvToRgb yuvToRgb(YuvMatrix matrix, bool fullRange);

}  // namespace glview
