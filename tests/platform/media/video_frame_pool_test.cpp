#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/media/video_frame_pool.h"

namespace media {
namespace {

// A released frame's storage serves the next frame of its size; a new size starts afresh.
TEST(VideoFramePool, AReleasedFramesStorageServesTheNextFrame)
{
    auto pool = VideoFramePool::make(2);
    auto first = pool->frame(64, 36, 0.0);
    const std::uint8_t* storage = first->pixels.get();
    first.reset();
    // Without the pool, the allocator would hand the storage just freed to this block.
    const auto sameSize = std::make_unique<std::uint8_t[]>(64 * 36 * 4 + kConversionSpareBytes);
    const auto second = pool->frame(64, 36, 1.0 / 30);
    EXPECT_EQ(second->pixels.get(), storage);
    EXPECT_EQ(second->width, 64);
    EXPECT_EQ(second->height, 36);
    EXPECT_EQ(second->stride, 64 * 4);
    EXPECT_DOUBLE_EQ(second->time, 1.0 / 30);
    second->setPixel(63, 35, 10, 20, 30);  // the whole picture is writable
    EXPECT_EQ(second->pixel(63, 35)[2], 30);

    const auto held = pool->frame(64, 36, 0.1);
    EXPECT_NE(held->pixels.get(), second->pixels.get()) << "a frame still held is never handed out again";
    const auto larger = pool->frame(128, 72, 0.2);
    larger->setPixel(127, 71, 1, 2, 3);
    EXPECT_EQ(larger->pixel(127, 71)[0], 1);
}

// Frames made and released on several threads, some released after the pool itself is gone:
// nothing is freed twice or raced on (the sanitizer builds watch this).
TEST(VideoFramePool, FramesMayOutliveThePoolAndBeReleasedOnAnyThread)
{
    std::vector<std::shared_ptr<const VideoFrame>> outliving;
    {
        auto pool = VideoFramePool::make(2);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&pool] {
                for (int i = 0; i < 50; ++i) {
                    auto frame = pool->frame(32, 18, i);
                    frame->setPixel(0, 0, 1, 2, 3);
                }
            });
        for (auto& thread : threads) thread.join();
        for (int i = 0; i < 3; ++i) {
            auto frame = pool->frame(32, 18, i);
            frame->setPixel(31, 17, std::uint8_t(i), 0, 0);
            outliving.push_back(std::move(frame));
        }
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(outliving[i]->pixel(31, 17)[0], i) << "a frame keeps its picture after the pool";
    std::thread([frames = std::move(outliving)]() mutable { frames.clear(); }).join();
}

}  // namespace
}  // namespace media
