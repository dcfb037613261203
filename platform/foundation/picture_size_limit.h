#pragma once

#include <cstdint>

namespace foundation {

// The one size rule for every picture the application reads, from a file or
// from the network, by the toolkit or by lmcode: at most 4096 × 4096 pixels
// in all (64 MiB as RGBA). Decoders apply it to the size a picture's header
// declares, before any pixel is decoded.
inline constexpr std::uint64_t kLargestPicturePixels = 4096ull * 4096ull;

inline bool pictureSizeAllowed(std::uint64_t width, std::uint64_t height)
{
    return width * height <= kLargestPicturePixels;
}

}  // namespace foundation
