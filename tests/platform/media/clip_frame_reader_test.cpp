// The clip reader over a small movie of two still scenes: the pictures in
// time order, a still scene converted once, and going back in time.
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/media/clip_frame_reader.h"
#include "platform/media/movie_writer.h"

namespace media {
namespace {

namespace fs = std::filesystem;

class ClipFrameReaderTest : public ::testing::Test {
protected:
    // Two seconds at 10 frames a second: red for the first, blue for the second.
    void SetUp() override
    {
        MovieSpec spec;
        spec.path = movie_.string();
        spec.format = "mp4";
        spec.width = 64;
        spec.height = 48;
        spec.seconds = 2;
        spec.framesPerSecond = 10;
        spec.audio = false;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
        // One surface serves all 20 frames, so each call repaints it whole, and it is destroyed
        // only after writeMovie has returned.
        writeMovie(spec, [&](int frame) {
            cairo_t* cr = cairo_create(surface);
            // Frame 9, at 0.9 s, is the last red one; frame 10, at 1.0 s, is the first blue one.
            if (frame < 10)
                cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
            else
                cairo_set_source_rgb(cr, 0.1, 0.1, 0.8);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_flush(surface);
            return surface;
        });
        cairo_surface_destroy(surface);
    }
    void TearDown() override
    {
        // With an error code, remove does not throw when the movie was never written.
        std::error_code ignored;
        fs::remove(movie_, ignored);
    }

    const fs::path movie_ = fs::temp_directory_path() / ("clip-frame-reader-" + std::to_string(::getpid()) + ".mp4");
};

bool reddish(const VideoFrame& frame)
{
    // The centre of the 64 by 48 picture. The painted 0.8 and 0.1 are about 204 and 26 out of 255,
    // so the limits leave room for what lossy encoding changes.
    const auto p = frame.pixel(32, 24);
    return p[0] > 150 && p[2] < 80;
}

bool bluish(const VideoFrame& frame)
{
    const auto p = frame.pixel(32, 24);
    return p[2] > 150 && p[0] < 80;
}

TEST_F(ClipFrameReaderTest, AStillSceneIsOnePictureAndTheNextSceneANewOne)
{
    ClipFrameReader reader;
    ASSERT_FALSE(reader.open(movie_.string()));
    const auto first = reader.frameAt(0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(reddish(*first));
    // These times fall in frames 1, 4 and 9. Each is a frame of its own in the movie, yet the
    // reader has to hand back the picture it already gave.
    for (const double seconds : {0.1, 0.45, 0.95}) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(reader.frameAt(seconds), first) << "the same picture, not converted again";
    }
    const auto second = reader.frameAt(1.05);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(bluish(*second));
    EXPECT_NEAR(second->time, 1.0, 1e-6) << "the new scene's first frame";
    EXPECT_EQ(reader.frameAt(1.9), second);
    // Past the end the last picture stays.
    EXPECT_EQ(reader.frameAt(5), second);
}

TEST_F(ClipFrameReaderTest, AnEarlierTimeReadsFromTheStartAgain)
{
    ClipFrameReader reader;
    ASSERT_FALSE(reader.open(movie_.string()));
    // Starting in the blue scene puts the red one behind the reader, so the next call has to go
    // back.
    const auto late = reader.frameAt(1.5);
    ASSERT_TRUE(late);
    EXPECT_TRUE(bluish(*late));
    // 0.5 s is frame 5, but the still scene keeps the time of its first frame, hence the 0.0
    // below.
    const auto early = reader.frameAt(0.5);
    ASSERT_TRUE(early);
    EXPECT_TRUE(reddish(*early));
    EXPECT_NEAR(early->time, 0.0, 1e-6);
    // Going forward once more shows that the restart left the reader able to reach the second
    // scene.
    const auto again = reader.frameAt(1.2);
    ASSERT_TRUE(again);
    EXPECT_TRUE(bluish(*again));
}

}  // namespace
}  // namespace media
