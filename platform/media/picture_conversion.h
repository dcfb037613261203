#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/media/video_frame_pool.h"

struct AVFrame;
struct SwsContext;

namespace media {

// Converts a decoded picture once, straight into a frame of the pool in
// cairo's ARGB32 layout, through the caller's cached scaler, with the colour
// matrix and range the picture is tagged with (BT.601 and the studio range
// when untagged, libswscale's defaults).
std::shared_ptr<VideoFrame> convertPicture(const AVFrame& picture, SwsContext*& scaler, VideoFramePool& pool, double time);

// A scaler that the frames of one decoder share for converting their planes
// later, on whichever thread asks first.
class SharedScaler {
public:
    ~SharedScaler();
    // Converts the picture into ARGB32 rows `stride` bytes apart.
    void convert(const AVFrame& picture, std::uint8_t* argb, int stride);

private:
    std::mutex mutex_;
    SwsContext* scaler_ = nullptr;
};

// A frame that holds the decoded picture's 4:2:0 planes as they are (a new
// reference to its buffers, no copy) and makes its ARGB32 pixels only when
// asked, through the shared scaler into the pool's storage; nullptr for a
// picture of another pixel format or whose planes a GL upload of whole rows
// would read past.
std::shared_ptr<VideoFrame> planarPicture(const AVFrame& picture, const std::shared_ptr<SharedScaler>& scaler,
                                          const std::shared_ptr<VideoFramePool>& pool, double time);

}  // namespace media
