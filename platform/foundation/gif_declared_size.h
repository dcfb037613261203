#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace foundation {

struct DeclaredPictureSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The size a GIF declares before any pixel is decoded: in each direction the
// larger of its logical screen and its first frame. FreeImage allocates and
// clears the first frame at the size its descriptor names, which the screen
// need not bound, so a few bytes could otherwise cost gigabytes before the
// picture size rule sees the decoded size. Nothing for bytes that are not a
// GIF or that end before the first frame.
std::optional<DeclaredPictureSize> gifDeclaredSize(std::span<const std::uint8_t> bytes);

}  // namespace foundation
