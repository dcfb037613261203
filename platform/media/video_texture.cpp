/*
 * Uploads a frame to a video plane by the route that the frame and the context allow, and
 * remembers both objects to skip a repeat.
 */
#include "platform/media/video_texture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>
#include <vector>

namespace media {

namespace {

bool contextTakesBgra()
{
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888");
}

// The frame's pixels as R, G, B, A bytes, for a context without BGRA textures.
std::vector<std::uint8_t> rgbaBytes(const VideoFrame& frame)
{
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(frame.width) * frame.height * 4);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const auto p = frame.pixel(x, y);
            // The copy has no row padding: in a frame 4 pixels wide, pixel (1, 1) starts at byte
            // (1 * 4 + 1) * 4 = 20.
            std::memcpy(&bytes[(static_cast<std::size_t>(y) * frame.width + x) * 4], p.data(), 4);
        }
    return bytes;
}

}  // namespace

bool VideoTexture::upload(const std::shared_ptr<const VideoFrame>& frame, glview::VideoPlane& plane)
{
    if (!frame || (frame == uploaded_ && &plane == plane_)) return false;
    // Holding the frame keeps its address from being reused, so the pointer comparison above
    // cannot mistake a new frame for this one.
    uploaded_ = frame;
    plane_ = &plane;
    if (frame->planes) {
        plane.showPlanes(*frame->planes);
        return true;
    }
    // Queried once, so a GL context must be current when the first frame without planes arrives.
    static const bool bgra = contextTakesBgra();
    if (bgra) {
        plane.showRgb(frame->argb(), frame->width, frame->height, true);
    } else {
        const auto converted = rgbaBytes(*frame);
        plane.showRgb(converted.data(), frame->width, frame->height, false);
    }
    return true;
}

}  // namespace media
