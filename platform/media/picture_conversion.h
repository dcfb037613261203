#pragma once

#include <cstdint>
#include <memory>

#include "platform/media/video_frame_pool.h"

struct AVFrame;
struct SwsContext;

namespace media {

// Converts a decoded picture once, straight into a frame of the pool in
// cairo's ARGB32 layout, with the colour matrix and range the picture is
// tagged with (BT.601 and the studio range when untagged, libswscale's
// defaults): 4:2:0 pictures by convertYuv420ToArgb, others through the
// caller's cached libswscale scaler.
std::shared_ptr<VideoFrame> convertPicture(const AVFrame& picture, SwsContext*& scaler, VideoFramePool& pool, double time);

// A frame that holds the decoded picture's 4:2:0 planes as they are (a new
// reference to its buffers, no copy) and makes its ARGB32 pixels only when
// asked, into the pool's storage or straight into the caller's rows; nullptr
// for a picture of another pixel format or whose planes a GL upload of whole
// rows would read past.
std::shared_ptr<VideoFrame> planarPicture(const AVFrame& picture, const std::shared_ptr<VideoFramePool>& pool,
                                          double time);

}  // namespace media
