#pragma once

#include <memory>

#include "platform/media/video_frame_pool.h"

struct AVFrame;
struct SwsContext;

namespace media {

// Converts a decoded picture once, straight into a frame of the pool in
// cairo's ARGB32 layout, through the caller's cached scaler.
std::shared_ptr<VideoFrame> convertPicture(const AVFrame& picture, SwsContext*& scaler, VideoFramePool& pool, double time);

}  // namespace media
