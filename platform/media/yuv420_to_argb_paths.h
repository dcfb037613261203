#pragma once

#include <cstdint>

#include "platform/media/yuv420_to_argb_pixel.h"

// The builds of convertYuv420ToArgb (yuv420_to_argb.h), which give the same
// bytes: the portable loops, and on x86-64 the AVX-512 (BW) loops where the
// processor has them, else the AVX2 loops where it has AVX2.
namespace media::yuv420_to_argb {

void convertPortably(const glview::YuvPicture& picture, const Coefficients& c, std::uint8_t* argb, int stride);

#if defined(__x86_64__)
void convertWithAvx2(const glview::YuvPicture& picture, const Coefficients& c, std::uint8_t* argb, int stride);
bool haveAvx512();
void convertWithAvx512(const glview::YuvPicture& picture, const Coefficients& c, std::uint8_t* argb, int stride);
#endif

}  // namespace media::yuv420_to_argb
