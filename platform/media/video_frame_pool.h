#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/media/video_frame.h"

namespace media {

// Frames of one decoder whose pixel storage is used again: when the last
// holder of a frame lets go, its storage goes back to the pool (up to
// `spares` buffers of the latest size), so a playing item does not map and
// fault in fresh pages for every picture. Frames may outlive the pool; any
// thread may make and release them.
class VideoFramePool : public std::enable_shared_from_this<VideoFramePool> {
public:
    static std::shared_ptr<VideoFramePool> make(std::size_t spares);

    // A frame whose pixels are not yet written, like VideoFrame::make.
    std::shared_ptr<VideoFrame> frame(int width, int height, double time);
    // A frame of the size without pixels yet (for the planes of a picture);
    // `storage` gives it the pool's storage when they are to be made.
    std::shared_ptr<VideoFrame> emptyFrame(int width, int height, double time);
    std::unique_ptr<std::uint8_t[]> storage(int width, int height);

private:
    explicit VideoFramePool(std::size_t spares) : spares_(spares) {}
    void takeBack(std::unique_ptr<std::uint8_t[]> pixels, std::size_t bytes);

    const std::size_t spares_;
    std::mutex mutex_;
    std::size_t bytes_ = 0;  // the size of the buffers kept
    std::vector<std::unique_ptr<std::uint8_t[]>> free_;
};

}  // namespace media
