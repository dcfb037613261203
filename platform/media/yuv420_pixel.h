#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The per-pixel arithmetic of the ARGB32 → 4:2:0 conversion
// (yuv420_conversion.h), shared by its portable and its AVX2 loops.
namespace media::yuv420 {

// A pixel's channels from its 32-bit word (B in the low byte, as cairo keeps
// ARGB32 on a little-endian machine); loading whole words lets the compiler
// vectorise the loops below.
inline std::uint32_t pixelAt(const std::uint8_t* row, int x)
{
    std::uint32_t word;
    std::memcpy(&word, row + 4 * std::ptrdiff_t(x), 4);
    return word;
}

inline int blue(std::uint32_t p) { return int(p & 0xff); }
inline int green(std::uint32_t p) { return int((p >> 8) & 0xff); }
inline int red(std::uint32_t p) { return int((p >> 16) & 0xff); }

// 8-bit fixed-point BT.601 limited range: Y in 16…235, U and V in 16…240.
inline constexpr int kLumaRed = 66, kLumaGreen = 129, kLumaBlue = 25;
inline constexpr int kBlueRed = -38, kBlueGreen = -74, kBlueBlue = 112;
inline constexpr int kRedRed = 112, kRedGreen = -94, kRedBlue = -18;

inline std::uint8_t luma(std::uint32_t p)
{
    return std::uint8_t(((kLumaRed * red(p) + kLumaGreen * green(p) + kLumaBlue * blue(p) + 128) >> 8) + 16);
}

// From the sums of four pixels' channels (shifting rounds towards minus
// infinity, as for one pixel's >> 8).
inline std::uint8_t blueDifference(int r, int g, int b)
{
    return std::uint8_t(((kBlueRed * r + kBlueGreen * g + kBlueBlue * b + 512) >> 10) + 128);
}

inline std::uint8_t redDifference(int r, int g, int b)
{
    return std::uint8_t(((kRedRed * r + kRedGreen * g + kRedBlue * b + 512) >> 10) + 128);
}

// One luma row from column `from`. The rows and planes never overlap: said
// so, the compiler vectorises the loops.
[[gnu::always_inline]] inline void lumaRow(const std::uint8_t* __restrict row, int from, int width,
                                           std::uint8_t* __restrict out)
{
    for (int x = from; x < width; ++x) out[x] = luma(pixelAt(row, x));
}

// The chroma row of two picture rows (the same row twice for a lone last
// row) from chroma sample `fromPair`; a lone last column counts twice, so
// every chroma sum stands for four pixels.
[[gnu::always_inline]] inline void chromaRow(const std::uint8_t* __restrict top, const std::uint8_t* __restrict bottom,
                                             int fromPair, int width, std::uint8_t* __restrict u,
                                             std::uint8_t* __restrict v)
{
    const int pairs = width / 2;
    for (int i = fromPair; i < pairs; ++i) {
        const std::uint32_t a = pixelAt(top, 2 * i), b = pixelAt(top, 2 * i + 1);
        const std::uint32_t c = pixelAt(bottom, 2 * i), d = pixelAt(bottom, 2 * i + 1);
        const int r = red(a) + red(b) + red(c) + red(d);
        const int g = green(a) + green(b) + green(c) + green(d);
        const int bl = blue(a) + blue(b) + blue(c) + blue(d);
        u[i] = blueDifference(r, g, bl);
        v[i] = redDifference(r, g, bl);
    }
    if (width % 2) {
        const std::uint32_t a = pixelAt(top, width - 1), c = pixelAt(bottom, width - 1);
        const int r = 2 * (red(a) + red(c)), g = 2 * (green(a) + green(c)), bl = 2 * (blue(a) + blue(c));
        u[pairs] = blueDifference(r, g, bl);
        v[pairs] = redDifference(r, g, bl);
    }
}

}  // namespace media::yuv420
