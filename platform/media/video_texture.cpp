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
            std::memcpy(&bytes[(static_cast<std::size_t>(y) * frame.width + x) * 4], p.data(), 4);
        }
    return bytes;
}

}  // namespace

bool VideoTexture::upload(const std::shared_ptr<const VideoFrame>& frame)
{
    if (!frame || frame == uploaded_) return false;
    uploaded_ = frame;
    static const bool bgra = contextTakesBgra();
    std::vector<std::uint8_t> converted;
    const void* pixels = frame->pixels.get();
    if (!bgra) {
        converted = rgbaBytes(*frame);
        pixels = converted.data();
    }
    const GLenum format = bgra ? GL_BGRA_EXT : GL_RGBA;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (frame->width != width_ || frame->height != height_) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), frame->width, frame->height, 0, format, GL_UNSIGNED_BYTE, pixels);
        width_ = frame->width;
        height_ = frame->height;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, frame->width, frame->height, format, GL_UNSIGNED_BYTE, pixels);
    }
    return true;
}

}  // namespace media
