#pragma once

#include "platform/glview/video_plane.h"
#include "platform/media/video_frame.h"

namespace media {

// Hands video frames to a GL view's video plane (the tablet's picture). A
// frame with the decoder's planes goes up as three luminance textures that
// the plane's shader converts (no conversion on the CPU, 1.5 bytes a pixel);
// an ARGB32 frame in its own layout where the context offers
// GL_EXT_texture_format_BGRA8888 (Mesa's GLES2 does), through one swizzle
// into RGBA elsewhere. A frame that is already up on that plane is not sent
// again. Use on the thread whose GL context is current.
class VideoTexture {
public:
    // Brings the frame into the plane's textures; false when it was there already.
    bool upload(const std::shared_ptr<const VideoFrame>& frame, glview::VideoPlane& plane);

private:
    const glview::VideoPlane* plane_ = nullptr;
    std::shared_ptr<const VideoFrame> uploaded_;
};

}  // namespace media
