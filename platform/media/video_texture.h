#pragma once

#include "platform/media/video_frame.h"

namespace media {

// Uploads the picture into a GL texture (RGBA, linear filtering, clamped):
// how the tablet shows video in its GL scene. Call on the thread whose GL
// context is current; `texture` is a name from glGenTextures. Reuses the
// texture's storage when the size is unchanged (`width` and `height` hold
// the size it had; updated).
void uploadVideoFrame(const VideoFrame& frame, unsigned texture, int& width, int& height);

}  // namespace media
