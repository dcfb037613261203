#include "platform/media/yuv420_to_argb_paths.h"

#if defined(__x86_64__)

#include <immintrin.h>

// The conversion in AVX-512 (BW) by hand, 64 pixels of a row a step: the AVX2
// loops' arithmetic and order of work (yuv420_to_argb_avx2.cpp) over four
// 128-bit quarters instead of two, so the same bytes.
namespace media::yuv420_to_argb {

namespace {

constexpr int kStep = 64;  // pixels of a row in one step

struct Weights {
    __m512i luma, lumaOffset, half, rounding, redFromV, greenFromU, greenFromV, blueFromU;
};

[[gnu::target("avx512bw")]] inline Weights weightsOf(const Coefficients& c)
{
    return {_mm512_set1_epi16(c.luma),       _mm512_set1_epi16(c.lumaOffset), _mm512_set1_epi16(128),
            _mm512_set1_epi16(32),           _mm512_set1_epi16(c.redFromV),   _mm512_set1_epi16(c.greenFromU),
            _mm512_set1_epi16(c.greenFromV), _mm512_set1_epi16(c.blueFromU)};
}

[[gnu::target("avx512bw")]] inline __m512i lumaShare(__m512i luma, const Weights& w)
{
    const __m512i input = _mm512_slli_epi16(_mm512_sub_epi16(luma, w.lumaOffset), 7);
    return _mm512_add_epi16(_mm512_mulhrs_epi16(input, w.luma), w.rounding);
}

[[gnu::target("avx512bw")]] inline __m512i chromaInput(const std::uint8_t* samples, const Weights& w)
{
    const __m512i wide = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples)));
    return _mm512_slli_epi16(_mm512_sub_epi16(wide, w.half), 8);
}

[[gnu::target("avx512bw")]] inline __m512i channel(__m512i luma, __m512i chroma)
{
    return _mm512_srai_epi16(_mm512_adds_epi16(luma, chroma), 6);
}

// _mm512_shuffle_i64x2, in its zero-masked form with every lane kept: the plain
// form's header leaves a vector undefined that GCC 12 warns about.
template <int kSelect>
[[gnu::target("avx512bw")]] inline __m512i shuffleQuarters(__m512i a, __m512i b)
{
    return _mm512_maskz_shuffle_i64x2(0xff, a, b, kSelect);
}

}  // namespace

bool haveAvx512() { return __builtin_cpu_supports("avx512bw"); }

[[gnu::target("avx512bw")]] void convertWithAvx512(const glview::YuvPicture& picture, const Coefficients& c,
                                                   std::uint8_t* argb, int stride)
{
    const Weights w = weightsOf(c);
    const __m512i zero = _mm512_setzero_si512(), alpha = _mm512_set1_epi8(char(0xff));
    const int steps = picture.width / kStep;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* luma = picture.planes[0] + std::ptrdiff_t(y) * picture.linesizes[0];
        const std::uint8_t* u = picture.planes[1] + std::ptrdiff_t(y / 2) * picture.linesizes[1];
        const std::uint8_t* v = picture.planes[2] + std::ptrdiff_t(y / 2) * picture.linesizes[2];
        std::uint8_t* out = argb + std::ptrdiff_t(y) * stride;
        for (int step = 0; step < steps; ++step) {
            const int x = step * kStep;
            const __m512i lumaBytes = _mm512_loadu_si512(luma + x);
            // In quarter k: pixels 16k to 16k + 7, and 16k + 8 to 16k + 15.
            const __m512i lumaA = lumaShare(_mm512_unpacklo_epi8(lumaBytes, zero), w);
            const __m512i lumaB = lumaShare(_mm512_unpackhi_epi8(lumaBytes, zero), w);
            const __m512i cu = chromaInput(u + x / 2, w), cv = chromaInput(v + x / 2, w);
            const __m512i red = _mm512_mulhrs_epi16(cv, w.redFromV);
            const __m512i green =
                _mm512_add_epi16(_mm512_mulhrs_epi16(cu, w.greenFromU), _mm512_mulhrs_epi16(cv, w.greenFromV));
            const __m512i blue = _mm512_mulhrs_epi16(cu, w.blueFromU);
            // Quarter k holds pixels 16k to 16k + 15 in order.
            const __m512i reds = _mm512_packus_epi16(channel(lumaA, _mm512_unpacklo_epi16(red, red)),
                                                     channel(lumaB, _mm512_unpackhi_epi16(red, red)));
            const __m512i greens = _mm512_packus_epi16(channel(lumaA, _mm512_unpacklo_epi16(green, green)),
                                                       channel(lumaB, _mm512_unpackhi_epi16(green, green)));
            const __m512i blues = _mm512_packus_epi16(channel(lumaA, _mm512_unpacklo_epi16(blue, blue)),
                                                      channel(lumaB, _mm512_unpackhi_epi16(blue, blue)));
            const __m512i blueGreenA = _mm512_unpacklo_epi8(blues, greens);
            const __m512i blueGreenB = _mm512_unpackhi_epi8(blues, greens);
            const __m512i redAlphaA = _mm512_unpacklo_epi8(reds, alpha), redAlphaB = _mm512_unpackhi_epi8(reds, alpha);
            // Four pixels a quarter: from 16k, 16k + 4, 16k + 8 and 16k + 12 in quarter k.
            const __m512i first = _mm512_unpacklo_epi16(blueGreenA, redAlphaA);
            const __m512i second = _mm512_unpackhi_epi16(blueGreenA, redAlphaA);
            const __m512i third = _mm512_unpacklo_epi16(blueGreenB, redAlphaB);
            const __m512i fourth = _mm512_unpackhi_epi16(blueGreenB, redAlphaB);
            // Transposed: store k takes quarter k of each.
            const __m512i firstSecondLow = shuffleQuarters<0x44>(first, second);
            const __m512i firstSecondHigh = shuffleQuarters<0xEE>(first, second);
            const __m512i thirdFourthLow = shuffleQuarters<0x44>(third, fourth);
            const __m512i thirdFourthHigh = shuffleQuarters<0xEE>(third, fourth);
            std::uint8_t* pixels = out + std::ptrdiff_t(x) * 4;
            _mm512_storeu_si512(pixels, shuffleQuarters<0x88>(firstSecondLow, thirdFourthLow));
            _mm512_storeu_si512(pixels + 64, shuffleQuarters<0xDD>(firstSecondLow, thirdFourthLow));
            _mm512_storeu_si512(pixels + 128, shuffleQuarters<0x88>(firstSecondHigh, thirdFourthHigh));
            _mm512_storeu_si512(pixels + 192, shuffleQuarters<0xDD>(firstSecondHigh, thirdFourthHigh));
        }
        convertRow(luma, u, v, steps * kStep, picture.width, c, reinterpret_cast<std::uint32_t*>(out));
    }
}

}  // namespace media::yuv420_to_argb

#endif
