// A demo clip played through the FFmpeg back-end onto a headless GL view:
// while the view shows the pictures they come as the decoder's planes, never
// converted on the CPU, and show the clip's drawn colours in their places;
// once the layer leaves the view they come converted for the toolkit again.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/foundation/run_loop.h"
#include "platform/glview/driver_pin.h"
#include "platform/glview/gl_view_controller.h"
#include "platform/media/media_backend.h"
#include "platform/media/player_layer.h"
#include "platform/media/queue_player.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/platform/media/paused_gl_view.h"
#include "tools/channel-service/channel_service_process.h"
#include "tools/demo-videos/demo_clips.h"

namespace media {
namespace {

constexpr double kOneFrame = 1.0 / demo_videos::kFramesPerSecond;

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
        shown.reset();
        view.reset();
        foundation::RunLoop::main().reset();
    }
    // A paused GL view of the clip's size with the video layer over all of it.
    void open(const demo_videos::DemoClip& clip)
    {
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
        player.seekToTime(MediaTime::make(frames, demo_videos::kFramesPerSecond), MediaTime::zero(), MediaTime::zero(),
                          [&](bool) { done = true; });
        const double at = double(frames) / demo_videos::kFramesPerSecond;
        EXPECT_TRUE(bounded::runMainLoopUntil([&] {
            const auto frame = done ? item.currentFrame() : nullptr;
            return frame && std::abs(frame->time - at) < kOneFrame / 2;
        }));
        return item.currentFrame();
    }

    static channel_service::ChannelServiceProcess* service;
    std::shared_ptr<glview::GLViewController> view;
    std::shared_ptr<ui::Layer> canvas = ui::Layer::make();
    std::shared_ptr<ui::Layer> videoLayer = ui::Layer::make();
    std::shared_ptr<PlayerLayer> shown = PlayerLayer::make();
};
channel_service::ChannelServiceProcess* ChannelPlaybackOnGLView::service = nullptr;

TEST_F(ChannelPlaybackOnGLView, ThePicturesComeAsPlanesAndShowTheDrawnColoursUntilTheLayerLeaves)
{
    const auto& clip = *demo_videos::demoClipNamed("canyon-light");
    open(clip);
    auto item = PlayerItem::withURL(service->baseURL() + "/videos/clips/" + clip.name + "/master.m3u8");
    auto player = QueuePlayer::withItems({item});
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
    EXPECT_FALSE(planar->pixels) << "the GL view's picture was converted on the CPU";
    for (const auto& probe : demo_videos::probePoints(clip)) {
        const glview::Pixel p = seen.at(probe.x, probe.y);
        EXPECT_NEAR(p.r, probe.colour.red, 10) << "at " << probe.x << "," << probe.y;
        EXPECT_NEAR(p.g, probe.colour.green, 10) << "at " << probe.x << "," << probe.y;
        EXPECT_NEAR(p.b, probe.colour.blue, 10) << "at " << probe.x << "," << probe.y;
    }

    shown->showOnGLView(nullptr, nullptr);
    const auto converted = frameAfterSeek(*player, *item, 120);
    ASSERT_TRUE(converted);
    EXPECT_FALSE(converted->planes) << "the toolkit's picture came as planes";
    EXPECT_TRUE(converted->pixels);
}

}  // namespace
}  // namespace media
