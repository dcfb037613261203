#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/glview/yuv_picture.h"

// The per-pixel arithmetic of the 4:2:0 → ARGB32 conversion (yuv420_to_argb.h),
// shared by its portable and its AVX2 and AVX-512 loops so all give the same
// bytes: the portable functions below do what the vector loops' mulhrs, adds,
// srai and packus instructions do to one 16-bit lane.
namespace media::yuv420_to_argb {

// Multipliers for a rounding high multiply, (a · m + 2¹⁴) >> 15: the luma one
// applied to (Y − lumaOffset) << 7, the chroma ones to (C − 128) << 8, each
// giving its share of a channel with 6 fractional bits.
struct Coefficients {
    std::int16_t luma = 0;
    std::int16_t lumaOffset = 0;
    std::int16_t redFromV = 0, greenFromU = 0, greenFromV = 0, blueFromU = 0;
};

// The coefficients of a matrix and range (the GL plane's matrix, glview::yuvToRgb).
Coefficients coefficientsFor(glview::YuvMatrix matrix, bool fullRange);

inline std::int16_t multiplyHighRounded(std::int16_t a, std::int16_t m)
{
    return std::int16_t((std::int32_t(a) * m + (1 << 14)) >> 15);
}

inline std::int16_t addSaturated(std::int16_t a, std::int16_t b)
{
    return std::int16_t(std::clamp(int(a) + int(b), -32768, 32767));
}

// A channel with 6 fractional bits (rounding already added) to its byte.
inline std::uint32_t channelByte(std::int16_t value) { return std::uint32_t(std::clamp(value >> 6, 0, 255)); }

inline std::int16_t lumaInput(int y, const Coefficients& c) { return std::int16_t((y - c.lumaOffset) * 128); }
inline std::int16_t chromaInput(int sample) { return std::int16_t((sample - 128) * 256); }

// The ARGB32 word of one pixel.
inline std::uint32_t pixel(int y, int u, int v, const Coefficients& c)
{
    // Half of the last bit, so the shift by 6 rounds to nearest.
    const std::int16_t luma = std::int16_t(multiplyHighRounded(lumaInput(y, c), c.luma) + 32);
    const std::int16_t cu = chromaInput(u), cv = chromaInput(v);
    // The two green terms together stay far from the 16-bit limits (|sum| < 10,000).
    const std::int16_t red = addSaturated(luma, multiplyHighRounded(cv, c.redFromV));
    const std::int16_t green =
        addSaturated(luma, std::int16_t(multiplyHighRounded(cu, c.greenFromU) + multiplyHighRounded(cv, c.greenFromV)));
    const std::int16_t blue = addSaturated(luma, multiplyHighRounded(cu, c.blueFromU));
    return 0xff000000u | channelByte(red) << 16 | channelByte(green) << 8 | channelByte(blue);
}

// Pixels [from, to) of one row.
inline void convertRow(const std::uint8_t* luma, const std::uint8_t* u, const std::uint8_t* v, int from, int to,
                       const Coefficients& c, std::uint32_t* out)
{
    for (int x = from; x < to; ++x) out[x] = pixel(luma[x], u[x / 2], v[x / 2], c);
}

}  // namespace media::yuv420_to_argb
