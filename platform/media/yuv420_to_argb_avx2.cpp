#include "platform/media/yuv420_to_argb_paths.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <algorithm>

// The conversion in AVX2 by hand, 32 pixels of a row a step, in 16-bit lanes
// with the arithmetic of yuv420_to_argb_pixel.h, so the same bytes. The
// unpacks work within 128-bit halves: a step's luma splits into pixels
// 0–7 | 16–23 and 8–15 | 24–31, and its 16 chroma terms, worked out once per
// sample for both rows over them, doubled in place land on the same pixels.
namespace media::yuv420_to_argb {

namespace {

constexpr int kStep = 32;  // pixels of a row in one step

struct Weights {
    __m256i luma, lumaOffset, half, rounding, redFromV, greenFromU, greenFromV, blueFromU;
};

[[gnu::target("avx2")]] inline Weights weightsOf(const Coefficients& c)
{
    return {_mm256_set1_epi16(c.luma),       _mm256_set1_epi16(c.lumaOffset), _mm256_set1_epi16(128),
            _mm256_set1_epi16(32),           _mm256_set1_epi16(c.redFromV),   _mm256_set1_epi16(c.greenFromU),
            _mm256_set1_epi16(c.greenFromV), _mm256_set1_epi16(c.blueFromU)};
}

// Luma bytes widened to 16 bits: its share of every channel, rounding added.
[[gnu::target("avx2")]] inline __m256i lumaShare(__m256i luma, const Weights& w)
{
    const __m256i input = _mm256_slli_epi16(_mm256_sub_epi16(luma, w.lumaOffset), 7);
    return _mm256_add_epi16(_mm256_mulhrs_epi16(input, w.luma), w.rounding);
}

// 16 chroma samples widened to 16 bits, as the high multiply's input.
[[gnu::target("avx2")]] inline __m256i chromaInput(const std::uint8_t* samples, const Weights& w)
{
    const __m256i wide = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples)));
    return _mm256_slli_epi16(_mm256_sub_epi16(wide, w.half), 8);
}

[[gnu::target("avx2")]] inline __m256i channel(__m256i luma, __m256i chroma)
{
    return _mm256_srai_epi16(_mm256_adds_epi16(luma, chroma), 6);
}

// The chroma shares of a step's 32 pixels, each term doubled in place onto its two pixels:
// `low` for pixels 0–7 | 16–23, `high` for 8–15 | 24–31. The two rows of a chroma row use them.
struct ChromaShares {
    __m256i redLow, redHigh, greenLow, greenHigh, blueLow, blueHigh;
};

[[gnu::target("avx2")]] inline ChromaShares chromaShares(const std::uint8_t* u, const std::uint8_t* v, const Weights& w)
{
    const __m256i cu = chromaInput(u, w), cv = chromaInput(v, w);
    const __m256i red = _mm256_mulhrs_epi16(cv, w.redFromV);
    const __m256i green =
        _mm256_add_epi16(_mm256_mulhrs_epi16(cu, w.greenFromU), _mm256_mulhrs_epi16(cv, w.greenFromV));
    const __m256i blue = _mm256_mulhrs_epi16(cu, w.blueFromU);
    return {_mm256_unpacklo_epi16(red, red),     _mm256_unpackhi_epi16(red, red),   _mm256_unpacklo_epi16(green, green),
            _mm256_unpackhi_epi16(green, green), _mm256_unpacklo_epi16(blue, blue), _mm256_unpackhi_epi16(blue, blue)};
}

// 32 pixels of one row: its luma bytes with the step's chroma shares, stored as ARGB32 words.
[[gnu::target("avx2")]] inline void convertStep(const std::uint8_t* luma, const ChromaShares& chroma, const Weights& w,
                                                std::uint8_t* out)
{
    const __m256i zero = _mm256_setzero_si256(), alpha = _mm256_set1_epi8(char(0xff));
    const __m256i lumaBytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(luma));
    // Pixels 0–7 | 16–23 and 8–15 | 24–31.
    const __m256i lumaA = lumaShare(_mm256_unpacklo_epi8(lumaBytes, zero), w);
    const __m256i lumaB = lumaShare(_mm256_unpackhi_epi8(lumaBytes, zero), w);
    // Each 16-bit channel byte in pixel order within each half: pixels 0–15 | 16–31.
    const __m256i reds = _mm256_packus_epi16(channel(lumaA, chroma.redLow), channel(lumaB, chroma.redHigh));
    const __m256i greens = _mm256_packus_epi16(channel(lumaA, chroma.greenLow), channel(lumaB, chroma.greenHigh));
    const __m256i blues = _mm256_packus_epi16(channel(lumaA, chroma.blueLow), channel(lumaB, chroma.blueHigh));
    const __m256i blueGreenA = _mm256_unpacklo_epi8(blues, greens), blueGreenB = _mm256_unpackhi_epi8(blues, greens);
    const __m256i redAlphaA = _mm256_unpacklo_epi8(reds, alpha), redAlphaB = _mm256_unpackhi_epi8(reds, alpha);
    // Four pixels a half: 0 | 16, 4 | 20, 8 | 24 and 12 | 28 onwards.
    const __m256i first = _mm256_unpacklo_epi16(blueGreenA, redAlphaA);
    const __m256i second = _mm256_unpackhi_epi16(blueGreenA, redAlphaA);
    const __m256i third = _mm256_unpacklo_epi16(blueGreenB, redAlphaB);
    const __m256i fourth = _mm256_unpackhi_epi16(blueGreenB, redAlphaB);
    auto* words = reinterpret_cast<__m256i*>(out);
    _mm256_storeu_si256(words + 0, _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(words + 1, _mm256_permute2x128_si256(third, fourth, 0x20));
    _mm256_storeu_si256(words + 2, _mm256_permute2x128_si256(first, second, 0x31));
    _mm256_storeu_si256(words + 3, _mm256_permute2x128_si256(third, fourth, 0x31));
}

}  // namespace

// Two rows at a time, the rows that share a chroma row, so each chroma step is worked out once.
[[gnu::target("avx2")]] void convertWithAvx2(const glview::YuvPicture& picture, const Coefficients& c,
                                             std::uint8_t* argb, int stride)
{
    const Weights w = weightsOf(c);
    const int steps = picture.width / kStep;
    for (int y = 0; y < picture.height; y += 2) {
        const int rows = std::min(2, picture.height - y);
        const std::uint8_t* luma[2] = {picture.planes[0] + std::ptrdiff_t(y) * picture.linesizes[0],
                                       picture.planes[0] + std::ptrdiff_t(y + rows - 1) * picture.linesizes[0]};
        std::uint8_t* out[2] = {argb + std::ptrdiff_t(y) * stride, argb + std::ptrdiff_t(y + rows - 1) * stride};
        const std::uint8_t* u = picture.planes[1] + std::ptrdiff_t(y / 2) * picture.linesizes[1];
        const std::uint8_t* v = picture.planes[2] + std::ptrdiff_t(y / 2) * picture.linesizes[2];
        for (int step = 0; step < steps; ++step) {
            const int x = step * kStep;
            const ChromaShares chroma = chromaShares(u + x / 2, v + x / 2, w);
            for (int row = 0; row < rows; ++row)
                convertStep(luma[row] + x, chroma, w, out[row] + std::ptrdiff_t(x) * 4);
        }
        for (int row = 0; row < rows; ++row)
            convertRow(luma[row], u, v, steps * kStep, picture.width, c, reinterpret_cast<std::uint32_t*>(out[row]));
    }
}

}  // namespace media::yuv420_to_argb

#endif
