#include "platform/media/yuv420_conversion_paths.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include "platform/media/yuv420_pixel.h"

// The conversion in AVX2 by hand: each pixel's 32-bit word split into two
// pairs of 16-bit channels (blue and red, green and alpha) that one
// multiply-add each weighs, 32 pixels of a row pair a step; the same integer
// arithmetic as yuv420_pixel.h, so the same bytes. The compiler's own
// vectorisation of the portable loops widens every channel to 32 bits first
// and takes three times as long.
namespace media::yuv420 {

namespace {

constexpr int kStep = 32;  // pixels of a row in one step

struct Channels {
    __m256i blueRed;     // per pixel: blue in the low 16 bits, red in the high
    __m256i greenAlpha;  // green in the low 16 bits, alpha in the high
};

// A 32-bit lane holding two 16-bit weights, for _mm256_madd_epi16.
[[gnu::target("avx2")]] inline __m256i weights(int low, int high)
{
    return _mm256_set1_epi32(int(std::uint32_t(std::uint16_t(low)) | std::uint32_t(std::uint16_t(high)) << 16));
}

// Eight pixels.
[[gnu::target("avx2")]] inline Channels channelsAt(const std::uint8_t* pixels)
{
    const __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    const __m256i lowBytes = _mm256_set1_epi32(0x00ff00ff);
    return {_mm256_and_si256(words, lowBytes), _mm256_and_si256(_mm256_srli_epi32(words, 8), lowBytes)};
}

// The eight pixels' luma, one per 32-bit lane.
[[gnu::target("avx2")]] inline __m256i luma(const Channels& c)
{
    const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(c.blueRed, weights(kLumaBlue, kLumaRed)),
                                         _mm256_madd_epi16(c.greenAlpha, weights(kLumaGreen, 0)));
    return _mm256_add_epi32(_mm256_srli_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(128)), 8), _mm256_set1_epi32(16));
}

// A chroma difference of the four 2 × 2 blocks whose channel sums the even
// 32-bit lanes of `blueRed` and `greenAlpha` hold.
[[gnu::target("avx2")]] inline __m256i difference(__m256i blueRed, __m256i greenAlpha, int weightRed, int weightGreen,
                                                  int weightBlue)
{
    const __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(blueRed, weights(weightBlue, weightRed)),
                                         _mm256_madd_epi16(greenAlpha, weights(weightGreen, 0)));
    return _mm256_add_epi32(_mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(512)), 10), _mm256_set1_epi32(128));
}

// The blue and red differences of eight pixels of two rows, in the even
// 32-bit lanes (the odd ones are left over).
[[gnu::target("avx2")]] inline void chroma(const Channels& top, const Channels& bottom, __m256i& u, __m256i& v)
{
    __m256i blueRed = _mm256_add_epi16(top.blueRed, bottom.blueRed);
    __m256i greenAlpha = _mm256_add_epi16(top.greenAlpha, bottom.greenAlpha);
    // Each even pixel's column sums plus its odd neighbour's: at most 1020,
    // so no 16-bit channel carries into the next.
    blueRed = _mm256_add_epi16(blueRed, _mm256_srli_epi64(blueRed, 32));
    greenAlpha = _mm256_add_epi16(greenAlpha, _mm256_srli_epi64(greenAlpha, 32));
    u = difference(blueRed, greenAlpha, kBlueRed, kBlueGreen, kBlueBlue);
    v = difference(blueRed, greenAlpha, kRedRed, kRedGreen, kRedBlue);
}

// 32 luma values from four vectors of eight, in order.
[[gnu::target("avx2")]] inline void storeLuma(const __m256i (&values)[4], std::uint8_t* out)
{
    const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(values[0], values[1]),
                                              _mm256_packus_epi32(values[2], values[3]));
    // The packs work within 128-bit halves: put the 4-byte groups back in order.
    const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), ordered);
}

// 16 chroma values from the even lanes of four vectors, in order.
[[gnu::target("avx2")]] inline void storeChroma(const __m256i (&values)[4], std::uint8_t* out)
{
    // Lanes c0 c4 c1 c5 | c2 c6 c3 c7, and c8 c12 c9 c13 | c10 c14 c11 c15.
    const __m256i first = _mm256_blend_epi32(values[0], _mm256_slli_epi64(values[1], 32), 0xAA);
    const __m256i second = _mm256_blend_epi32(values[2], _mm256_slli_epi64(values[3], 32), 0xAA);
    const __m256i bytes = _mm256_packus_epi16(_mm256_packus_epi32(first, second), _mm256_setzero_si256());
    // Bytes c0 c4 c1 c5 c8 c12 c9 c13 c2 c6 c3 c7 c10 c14 c11 c15.
    const __m128i gathered = _mm256_castsi256_si128(_mm256_permute4x64_epi64(bytes, 0x08));
    const __m128i ordered =
        _mm_shuffle_epi8(gathered, _mm_setr_epi8(0, 2, 8, 10, 1, 3, 9, 11, 4, 6, 12, 14, 5, 7, 13, 15));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), ordered);
}

}  // namespace

bool haveAvx2() { return __builtin_cpu_supports("avx2"); }

[[gnu::target("avx2")]] void convertWithAvx2(const std::uint8_t* argb, int stride, int width, int height,
                                             std::uint8_t* const planes[3], const int linesizes[3])
{
    const int steps = width / kStep;
    for (int y = 0; y < height; y += 2) {
        const bool pair = y + 1 < height;
        const std::uint8_t* top = argb + std::ptrdiff_t(y) * stride;
        const std::uint8_t* bottom = pair ? top + stride : top;
        std::uint8_t* lumaTop = planes[0] + std::ptrdiff_t(y) * linesizes[0];
        std::uint8_t* lumaBottom = pair ? lumaTop + linesizes[0] : nullptr;
        std::uint8_t* u = planes[1] + std::ptrdiff_t(y / 2) * linesizes[1];
        std::uint8_t* v = planes[2] + std::ptrdiff_t(y / 2) * linesizes[2];
        for (int step = 0; step < steps; ++step) {
            const std::ptrdiff_t at = std::ptrdiff_t(step) * kStep * 4;
            __m256i topLuma[4], bottomLuma[4], blue[4], red[4];
            for (int k = 0; k < 4; ++k) {
                const Channels upper = channelsAt(top + at + 32 * k), lower = channelsAt(bottom + at + 32 * k);
                topLuma[k] = luma(upper);
                bottomLuma[k] = luma(lower);
                chroma(upper, lower, blue[k], red[k]);
            }
            storeLuma(topLuma, lumaTop + step * kStep);
            if (lumaBottom) storeLuma(bottomLuma, lumaBottom + step * kStep);
            storeChroma(blue, u + step * kStep / 2);
            storeChroma(red, v + step * kStep / 2);
        }
        lumaRow(top, steps * kStep, width, lumaTop);
        if (lumaBottom) lumaRow(bottom, steps * kStep, width, lumaBottom);
        chromaRow(top, bottom, steps * kStep / 2, width, u, v);
    }
}

}  // namespace media::yuv420

#endif
