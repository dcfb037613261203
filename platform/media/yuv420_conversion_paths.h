#pragma once

#include <cstdint>

// The two builds of convertArgbToYuv420 (yuv420_conversion.h), which gives
// the same bytes through either: the portable loops, and on x86-64 the AVX2
// loops, taken where the processor has AVX2.
namespace media::yuv420 {

void convertPortably(const std::uint8_t* argb, int stride, int width, int height, std::uint8_t* const planes[3],
                     const int linesizes[3]);

#if defined(__x86_64__)
bool haveAvx2();
void convertWithAvx2(const std::uint8_t* argb, int stride, int width, int height, std::uint8_t* const planes[3],
                     const int linesizes[3]);
#endif

}  // namespace media::yuv420
