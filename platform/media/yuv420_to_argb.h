#pragma once

#include <cstdint>

#include "platform/glview/yuv_picture.h"

namespace media {

// Converts a 4:2:0 picture into cairo's ARGB32 (opaque; bytes B, G, R, A in
// memory), rows `stride` bytes apart, with the picture's matrix and range.
// Each chroma sample colours the 2 × 2 pixels it covers, as libswscale's
// unscaled conversion does; the arithmetic is 16-bit fixed point, within one
// level of the exact matrix. Writes exactly `width` pixels of each row (no
// pixel past the row's end) and reads no sample past a plane's width, so it
// may convert straight into the rows of someone else's surface. AVX-512 or
// AVX2 by hand where the processor has it (64 or 32 pixels a step), with the
// portable loops' bytes.
void convertYuv420ToArgb(const glview::YuvPicture& picture, std::uint8_t* argb, int stride);

}  // namespace media
