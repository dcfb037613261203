#include "platform/media/yuv420_to_argb.h"

#include <cmath>

#include "platform/media/yuv420_conversion_paths.h"
#include "platform/media/yuv420_to_argb_paths.h"

namespace media {

namespace yuv420_to_argb {

Coefficients coefficientsFor(glview::YuvMatrix matrix, bool fullRange)
{
    // The matrix's columns: what Y, U and V each add to R, G and B.
    const glview::YuvToRgb m = glview::yuvToRgb(matrix, fullRange);
    // (Y − offset) << 7 times luma >> 15 is (Y − offset) · luma / 256: luma is the scale · 2¹⁴;
    // (C − 128) << 8 times a chroma multiplier >> 15 is (C − 128) · m / 128: m is the weight · 2¹³.
    auto fixed = [](double value, double unit) { return std::int16_t(std::lround(value * unit)); };
    Coefficients c;
    c.luma = fixed(m.matrix[0], 1 << 14);
    c.lumaOffset = fullRange ? 0 : 16;
    c.greenFromU = fixed(m.matrix[4], 1 << 13);
    c.blueFromU = fixed(m.matrix[5], 1 << 13);
    c.redFromV = fixed(m.matrix[6], 1 << 13);
    c.greenFromV = fixed(m.matrix[7], 1 << 13);
    return c;
}

void convertPortably(const glview::YuvPicture& picture, const Coefficients& c, std::uint8_t* argb, int stride)
{
    for (int y = 0; y < picture.height; ++y)
        convertRow(picture.planes[0] + std::ptrdiff_t(y) * picture.linesizes[0],
                   picture.planes[1] + std::ptrdiff_t(y / 2) * picture.linesizes[1],
                   picture.planes[2] + std::ptrdiff_t(y / 2) * picture.linesizes[2], 0, picture.width, c,
                   reinterpret_cast<std::uint32_t*>(argb + std::ptrdiff_t(y) * stride));
}

}  // namespace yuv420_to_argb

void convertYuv420ToArgb(const glview::YuvPicture& picture, std::uint8_t* argb, int stride)
{
    const auto c = yuv420_to_argb::coefficientsFor(picture.matrix, picture.fullRange);
#if defined(__x86_64__)
    static const bool avx512 = yuv420_to_argb::haveAvx512(), avx2 = yuv420::haveAvx2();
    if (avx512) return yuv420_to_argb::convertWithAvx512(picture, c, argb, stride);
    if (avx2) return yuv420_to_argb::convertWithAvx2(picture, c, argb, stride);
#endif
    yuv420_to_argb::convertPortably(picture, c, argb, stride);
}

}  // namespace media
