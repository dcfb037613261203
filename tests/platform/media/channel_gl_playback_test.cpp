// A demo clip played through the FFmpeg back-end onto a headless GL view:
// while the view shows the pictures they come as the decoder's planes, never
// converted on the CPU, and show the clip's drawn colours in their places;
// once the layer leaves the view the toolkit's layer converts them itself,
// straight into the canvas where they land pixel for pixel.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop.h"
#include "platform/glview/driver_pin.h"
#include "platform/glview/gl_view_controller.h"
#include "platform/media/media_backend.h"
#include "platform/media/player_layer.h"
#include "platform/media/queue_player.h"
#include "platform/ui/renderer.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/platform/media/paused_gl_view.h"
#include "tools/channel-service/channel_service_process.h"
#include "tools/demo-videos/demo_clips.h"

namespace media {
namespace {

// The length of one picture in seconds. Half of it serves as the tolerance for picture times,
// since a neighbouring picture is a whole length away.
constexpr double kOneFrame = 1.0 / demo_videos::kFramesPerSecond;

// The service is started once for the suite, while the view, the layers and the player layer are
// made anew for each test. A test calls open() first and then connects a player and the view to
// the player layer itself.
class ChannelPlaybackOnGLView : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        glview::keepDriverLoaded();
        service = new channel_service::ChannelServiceProcess();
    }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
    }
    void SetUp() override { setMediaBackend(nullptr); }
    void TearDown() override
    {
        // The player layer goes before the view, because it may still have been given that view by
        // showOnGLView().
        shown.reset();
        view.reset();
        foundation::RunLoop::main().reset();
    }
    // A paused GL view of the clip's size with the video layer over all of it.
    void open(const demo_videos::DemoClip& clip)
    {
        // The view, the canvas and the video layer all take the clip's own size, so a probe point
        // of the clip is the same pixel in the view and in the canvas and needs no scaling.
        view = mediatest::makePausedGLView(clip.width, clip.height);
        ASSERT_TRUE(view->isValid()) << view->error();
        canvas->setFrame({{0, 0}, {double(clip.width), double(clip.height)}});
        videoLayer->setFrame({{0, 0}, {double(clip.width), double(clip.height)}});
        canvas->addSublayer(videoLayer);
        shown->attach(videoLayer);
    }
    // Seeks to the time and waits until the picture there is the current one.
    std::shared_ptr<const VideoFrame> frameAfterSeek(QueuePlayer& player, PlayerItem& item, int frames)
    {
        bool done = false;
        // Zero tolerance on both sides asks for exactly this picture. The time is given as a count
        // of frames over the frame rate, so it falls on a picture without rounding.
        player.seekToTime(MediaTime::make(frames, demo_videos::kFramesPerSecond), MediaTime::zero(), MediaTime::zero(),
                          [&](bool) { done = true; });
        const double at = double(frames) / demo_videos::kFramesPerSecond;
        // The completed seek alone is not enough, as the item may still hold an earlier picture.
        // The frame's time must also lie within half a frame of the target, which no neighbouring
        // picture can meet.
        EXPECT_TRUE(bounded::runMainLoopUntil([&] {
            const auto frame = done ? item.currentFrame() : nullptr;
            return frame && std::abs(frame->time - at) < kOneFrame / 2;
        }));
        // This is null if the wait ran out with no picture, so callers assert the result before
        // using it.
        return item.currentFrame();
    }

    static channel_service::ChannelServiceProcess* service;
    std::shared_ptr<glview::GLViewController> view;
    std::shared_ptr<ui::Layer> canvas = ui::Layer::make();
    std::shared_ptr<ui::Layer> videoLayer = ui::Layer::make();
    std::shared_ptr<PlayerLayer> shown = PlayerLayer::make();
};
channel_service::ChannelServiceProcess* ChannelPlaybackOnGLView::service = nullptr;

TEST_F(ChannelPlaybackOnGLView, ThePicturesComeAsPlanesAndShowTheDrawnColoursOnTheViewThenInTheCanvas)
{
    const auto& clip = *demo_videos::demoClipNamed("canyon-light");
    open(clip);
    auto item = PlayerItem::withURL(service->baseURL() + "/videos/clips/" + clip.name + "/master.m3u8");
    auto player = QueuePlayer::withItems({item});
    // The status leaves Unknown on success and on failure alike, so the next line has to tell the
    // two apart.
    ASSERT_TRUE(bounded::runMainLoopUntil([&] { return item->status() != PlayerItemStatus::Unknown; }));
    ASSERT_EQ(item->status(), PlayerItemStatus::ReadyToPlay);
    shown->setPlayer(player);
    shown->showOnGLView(view, canvas);
    view->frame();

    const auto planar = frameAfterSeek(*player, *item, 60);
    ASSERT_TRUE(planar);
    ASSERT_TRUE(planar->planes) << "a picture for the GL view was converted by the decoder";
    EXPECT_EQ(planar->planes->width, clip.width);
    view->frame();
    const auto seen = view->readPixels();
    // Checked only after the view has drawn and been read back: the frame is shared with the item,
    // so a conversion made while drawing would show up here as pixels.
    EXPECT_FALSE(planar->pixels) << "the GL view's picture was converted on the CPU";
    for (const auto& probe : demo_videos::probePoints(clip)) {
        const glview::Pixel p = seen.at(probe.x, probe.y);
        // A difference of 10 in a channel leaves room for lossy coding and for rounding in the
        // conversion from planes to RGB.
        EXPECT_NEAR(p.r, probe.colour.red, 10) << "at " << probe.x << "," << probe.y;
        EXPECT_NEAR(p.g, probe.colour.green, 10) << "at " << probe.x << "," << probe.y;
        EXPECT_NEAR(p.b, probe.colour.blue, 10) << "at " << probe.x << "," << probe.y;
    }

    // Null for both arguments takes the layer off the view, so from here the picture can reach the
    // screen only through the toolkit's canvas.
    shown->showOnGLView(nullptr, nullptr);
    // A different picture from the one shown on the view, so nothing done to the first frame can
    // affect the checks on this one.
    const auto drawn = frameAfterSeek(*player, *item, 120);
    ASSERT_TRUE(drawn);
    ASSERT_TRUE(drawn->planes) << "the toolkit's layer converts the planes itself";
    // The counter runs on over the layer's life, so it is read just before the render and only the
    // increase is checked.
    const long convertedBefore = shown->picturesConvertedInPlace();
    const auto image = ui::Renderer::renderImageAt(*canvas, 1, foundation::sharedClock().now());
    EXPECT_EQ(shown->picturesConvertedInPlace(), convertedBefore + 1) << "converted straight into the canvas";
    EXPECT_FALSE(drawn->pixels) << "the picture was converted into storage of its own as well";
    // Cairo requires a flush before the surface's memory is read directly, or pending drawing
    // might be missing from it.
    cairo_surface_flush(image->surface());
    for (const auto& probe : demo_videos::probePoints(clip)) {
        const auto* row = cairo_image_surface_get_data(image->surface()) + probe.y * cairo_image_surface_get_stride(image->surface());
        // The stride counts bytes, so the row is found on a byte pointer and only then indexed as
        // 32-bit pixels. Each pixel is one native-endian word with red in bits 16 to 23, green in
        // 8 to 15 and blue in 0 to 7: 0xff804020 reads as 128, 64, 32.
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[probe.x];
        EXPECT_NEAR(int((p >> 16) & 0xff), probe.colour.red, 10) << "at " << probe.x << "," << probe.y;
        EXPECT_NEAR(int((p >> 8) & 0xff), probe.colour.green, 10) << "at " << probe.x << "," << probe.y;
        EXPECT_NEAR(int(p & 0xff), probe.colour.blue, 10) << "at " << probe.x << "," << probe.y;
    }
}

}  // namespace
}  // namespace media
