/*
 * Recycles pixel buffers through the frames' deleters: releasing a frame offers its buffer to the
 * free list that later requests pop from. Each deleter holds the pool weakly, so frames do not
 * keep it alive. The mutex guards the list and its one size together, while new buffers are
 * allocated outside it.
 */
#include "platform/media/video_frame_pool.h"

namespace media {

std::shared_ptr<VideoFramePool> VideoFramePool::make(std::size_t spares)
{
    return std::shared_ptr<VideoFramePool>(new VideoFramePool(spares));
}

std::shared_ptr<VideoFrame> VideoFramePool::frame(int width, int height, double time)
{
    auto made = emptyFrame(width, height, time);
    made->pixels = storage(width, height);
    return made;
}

std::unique_ptr<std::uint8_t[]> VideoFramePool::storage(int width, int height)
{
    const std::size_t bytes = static_cast<std::size_t>(width) * 4 * height;
    {
        std::lock_guard lock(mutex_);
        // A new size empties the list, so a popped buffer always fits the request.
        if (bytes != bytes_) {
            free_.clear();
            bytes_ = bytes;
        }
        if (!free_.empty()) {
            auto pixels = std::move(free_.back());
            free_.pop_back();
            return pixels;
        }
    }
    return std::unique_ptr<std::uint8_t[]>(new std::uint8_t[bytes + kConversionSpareBytes]);
}

std::shared_ptr<VideoFrame> VideoFramePool::emptyFrame(int width, int height, double time)
{
    const std::size_t bytes = static_cast<std::size_t>(width) * 4 * height;
    // The deleter reports this size unchecked, so pixels given to the frame must match its width
    // and height.
    auto release = [pool = weak_from_this(), bytes](VideoFrame* frame) {
        if (auto owner = pool.lock(); owner && frame->pixels) owner->takeBack(std::move(frame->pixels), bytes);
        delete frame;
    };
    std::shared_ptr<VideoFrame> made(new VideoFrame, std::move(release));
    made->width = width;
    made->height = height;
    made->stride = width * 4;
    made->time = time;
    return made;
}

void VideoFramePool::takeBack(std::unique_ptr<std::uint8_t[]> pixels, std::size_t bytes)
{
    std::lock_guard lock(mutex_);
    if (bytes == bytes_ && free_.size() < spares_) free_.push_back(std::move(pixels));
}

}  // namespace media
