#pragma once

#include <cstdint>

namespace media {

// Converts one cairo ARGB32 picture (bytes B, G, R, A in memory) to planar
// 4:2:0 with the BT.601 limited-range coefficients that libswscale applies to
// RGB input by default; each chroma sample is taken from the average colour
// of its 2 × 2 block (the last column or row of an odd size stands alone).
// Alpha is ignored, as it is by the encoder: a premultiplied pixel counts as
// drawn over black. Written for the movie writer, where libswscale's generic
// path took about a fifth of a movie's CPU time (8 to 10 ms a 1080p frame).
void convertArgbToYuv420(const std::uint8_t* argb, int stride, int width, int height,
                         std::uint8_t* const planes[3], const int linesizes[3]);

// The same conversion, band by band, zeroing each band of the picture once
// converted (transparent black, as a new cairo surface is), while its
// pixels are still in the cache: for a caller that draws the next frame
// into the same surface, which then needs no clearing of its own.
void convertArgbToYuv420ThenClear(std::uint8_t* argb, int stride, int width, int height,
                                  std::uint8_t* const planes[3], const int linesizes[3]);

}  // namespace media
