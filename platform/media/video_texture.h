#pragma once

#include "platform/media/video_frame.h"

namespace media {

// A GL texture that shows video frames in the tablet's GL scene (linear
// filtering, clamped). Frames go up in their own layout where the context
// offers GL_EXT_texture_format_BGRA8888 (Mesa's GLES2 does: no conversion on
// the way), through one swizzle into RGBA elsewhere; a frame that is already
// up is not sent again. Use on the thread whose GL context is current.
class VideoTexture {
public:
    explicit VideoTexture(unsigned texture) : texture_(texture) {}
    // Brings the frame into the texture; false when it was there already.
    bool upload(const std::shared_ptr<const VideoFrame>& frame);
    unsigned texture() const { return texture_; }

private:
    unsigned texture_;
    int width_ = 0, height_ = 0;
    std::shared_ptr<const VideoFrame> uploaded_;
};

}  // namespace media
