#pragma once

#include <memory>

#include "platform/media/video_frame.h"

struct AVFrame;
struct SwsContext;

namespace media {

// Converts a decoded picture once, straight into a new frame of cairo's
// ARGB32 layout, through the caller's cached scaler.
std::shared_ptr<VideoFrame> convertPicture(const AVFrame& picture, SwsContext*& scaler, double time);

}  // namespace media
