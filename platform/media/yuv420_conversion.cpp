/*
 * Turns ARGB pictures into Y, U and V planes, with AVX2 or portable loops as the processor allows.
 * Rows are taken in pairs, since two picture rows share one chroma row. The clearing variant runs
 * the same conversion on bands of rows and zeroes each band afterwards.
 */
#include "platform/media/yuv420_conversion.h"

#include <algorithm>
#include <cstring>

#include "platform/media/yuv420_conversion_paths.h"
#include "platform/media/yuv420_pixel.h"

namespace media {

namespace yuv420 {

// The whole picture, row pair by row pair, so the chroma pass reads pixels
// the luma pass has just brought into the cache.
void convertPortably(const std::uint8_t* argb, int stride, int width, int height, std::uint8_t* const planes[3],
                     const int linesizes[3])
{
    for (int y = 0; y < height; y += 2) {
        const bool pair = y + 1 < height;
        const std::uint8_t* top = argb + std::ptrdiff_t(y) * stride;
        // At an odd height the last row stands in for its missing partner: with 5 rows, y = 4
        // feeds row 4 twice into chroma row 2.
        const std::uint8_t* bottom = pair ? top + stride : top;
        lumaRow(top, 0, width, planes[0] + std::ptrdiff_t(y) * linesizes[0]);
        if (pair) lumaRow(bottom, 0, width, planes[0] + std::ptrdiff_t(y + 1) * linesizes[0]);
        chromaRow(top, bottom, 0, width, planes[1] + std::ptrdiff_t(y / 2) * linesizes[1],
                  planes[2] + std::ptrdiff_t(y / 2) * linesizes[2]);
    }
}

}  // namespace yuv420

void convertArgbToYuv420(const std::uint8_t* argb, int stride, int width, int height,
                         std::uint8_t* const planes[3], const int linesizes[3])
{
#if defined(__x86_64__)
    static const bool avx2 = yuv420::haveAvx2();
    if (avx2) return yuv420::convertWithAvx2(argb, stride, width, height, planes, linesizes);
#endif
    yuv420::convertPortably(argb, stride, width, height, planes, linesizes);
}

void convertArgbToYuv420ThenClear(std::uint8_t* argb, int stride, int width, int height,
                                  std::uint8_t* const planes[3], const int linesizes[3])
{
    // Whole row pairs (an even number of rows) of about 120 kB at 1080p.
    constexpr int kBandRows = 16;
    // Bands start on even rows, so no chroma block straddles two of them. 1080 rows make 67 full
    // bands and one of 8, which starts at row 1072 and chroma row 536.
    for (int y = 0; y < height; y += kBandRows) {
        const int rows = std::min(kBandRows, height - y);
        std::uint8_t* const band[3] = {planes[0] + std::ptrdiff_t(y) * linesizes[0],
                                       planes[1] + std::ptrdiff_t(y / 2) * linesizes[1],
                                       planes[2] + std::ptrdiff_t(y / 2) * linesizes[2]};
        std::uint8_t* pixels = argb + std::ptrdiff_t(y) * stride;
        convertArgbToYuv420(pixels, stride, width, rows, band, linesizes);
        // Clears the whole stride, padding included, and must follow the conversion that reads
        // these pixels.
        std::memset(pixels, 0, std::size_t(stride) * rows);
    }
}

}  // namespace media
