#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/glview/yuv_picture.h"

namespace media {

// libswscale's SIMD conversion to ARGB32 (of pictures other than 4:2:0)
// writes each row in groups of 16 pixels, so up to 15 pixels past a row's
// end when the width is not a multiple of 16 (past the last row as well):
// the frames' storage has this many bytes to spare after the last row.
inline constexpr std::size_t kConversionSpareBytes = 16 * 4;

// One decoded picture in cairo's native ARGB32 layout: 32-bit pixels
// 0xAARRGGBB in the machine's byte order (B, G, R, A in memory on the
// little-endian machines this runs on), opaque, rows top to bottom `stride`
// bytes apart. A cairo image surface draws it as it is and a GLES2 texture
// takes it through GL_EXT_texture_format_BGRA8888.
//
// A frame for a consumer of planes (a GL view, a cairo player layer) may
// come as the decoder's 4:2:0 planes instead
// (`planes`, kept alive by `planeOwner`): its ARGB32 pixels are then made
// by `toArgb` the first time anyone asks for them (any thread, once), and
// `convertPlanes` writes them straight into storage of the caller's (a
// cairo image surface's own rows).
struct VideoFrame {
    int width = 0;
    int height = 0;
    int stride = 0;
    double time = 0;  // presentation time in the item, seconds
    std::unique_ptr<std::uint8_t[]> pixels;  // read through argb(): empty in a planar frame until then
    std::optional<glview::YuvPicture> planes;
    std::shared_ptr<const void> planeOwner;
    std::function<void(VideoFrame&)> toArgb;  // fills `pixels` (`stride` is set already) from the planes
    // Writes the planes' ARGB32 pixels (opaque) into rows `stride` bytes apart; any thread.
    std::function<void(std::uint8_t* argb, int stride)> convertPlanes;

    // The ARGB32 pixels, converted from the planes on the first call.
    std::uint8_t* argb() const
    {
        std::call_once(argbMade_, [this] {
            if (!pixels && toArgb) toArgb(const_cast<VideoFrame&>(*this));
        });
        return pixels.get();
    }

    // A frame whose pixels are not yet written (the decoder fills them at once).
    static std::shared_ptr<VideoFrame> make(int width, int height, double time)
    {
        auto frame = std::make_shared<VideoFrame>();
        frame->width = width;
        frame->height = height;
        frame->stride = width * 4;
        frame->time = time;
        frame->pixels.reset(new std::uint8_t[static_cast<std::size_t>(frame->stride) * height + kConversionSpareBytes]);
        return frame;
    }
    std::uint8_t* row(int y) const { return argb() + static_cast<std::size_t>(y) * stride; }
    // The pixel at (x, y) as {r, g, b, a}.
    std::array<std::uint8_t, 4> pixel(int x, int y) const
    {
        const auto value = *reinterpret_cast<const std::uint32_t*>(row(y) + static_cast<std::size_t>(x) * 4);
        return {std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value), std::uint8_t(value >> 24)};
    }
    // Sets the pixel at (x, y) from {r, g, b} (opaque).
    void setPixel(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) const
    {
        *reinterpret_cast<std::uint32_t*>(row(y) + static_cast<std::size_t>(x) * 4) =
            0xff000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
    }

private:
    mutable std::once_flag argbMade_;
};

}  // namespace media
