/*
 * Checks how a player layer places its picture and when it paints it. The gravity test is plain
 * geometry without a clock; the drawing tests advance virtual time, render through the toolkit and
 * read the red channel, which carries the picture's whole second. The window test also compares
 * paint and frame counters across intervals with and without a new picture, so the order of its
 * steps and the clock times they add up to matter.
 */
#include <gtest/gtest.h>

#include "platform/media/player_layer.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "platform/ui/window_host.h"
#include "tests/platform/media/simulated_fixture.h"

namespace media {
namespace {

TEST(PlayerLayerGravity, FitsFillsOrStretchesThePicture)
{
    struct Case {
        const char* gravity;
        ui::Rect expected;
    };
    // The width ratio is 200 / 1280 = 0.15625 and the height ratio 162.5 / 720 = 0.2257. Fitting
    // takes the smaller: 200 × 112.5, centred at y (162.5 - 112.5) / 2 = 25. Filling takes the
    // larger: 288.89 × 162.5, centred at x (200 - 288.89) / 2 = -44.44. Stretching keeps no ratio.
    const std::vector<Case> cases{
        {kLayerVideoGravityResizeAspect, {{0, 25}, {200, 112.5}}},
        {kLayerVideoGravityResizeAspectFill, {{-44.444444, 0}, {288.888889, 162.5}}},
        {kLayerVideoGravityResize, {{0, 0}, {200, 162.5}}},
    };
    for (const auto& c : cases) {
        const auto r = PlayerLayer::videoRect(c.gravity, {1280, 720}, {200, 162.5});
        EXPECT_NEAR(r.origin.x, c.expected.origin.x, 1e-4) << c.gravity;
        EXPECT_NEAR(r.origin.y, c.expected.origin.y, 1e-4) << c.gravity;
        EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-4) << c.gravity;
        EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-4) << c.gravity;
    }
}

using PlayerLayerDrawing = SimulatedMedia;

TEST_F(PlayerLayerDrawing, TheLayerShowsThePictureAtThePlayersTime)
{
    auto clip = item("layer", lasting(10));
    auto player = QueuePlayer::withItems({clip});
    auto shown = PlayerLayer::make();
    auto layer = ui::Layer::make();
    layer->setFrame({{0, 0}, {160, 90}});
    shown->attach(layer);
    shown->setPlayer(player);
    EXPECT_FALSE(shown->isReadyForDisplay());
    player->play();
    time_.advance(3.5);
    const auto image = ui::Renderer::renderImageAt(*layer, 1.0, time_.now());
    ASSERT_TRUE(image);
    cairo_surface_t* surface = image->surface();
    // Cairo requires a flush before the surface's memory is read directly.
    cairo_surface_flush(surface);
    // Row 45, pixel 80 is the centre of the 160 × 90 layer at scale 1. The stride counts bytes, so
    // the row is added before the cast and the pixel after it.
    const auto* pixel = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                               45 * cairo_image_surface_get_stride(surface)) + 80;
    EXPECT_EQ((*pixel >> 16) & 0xff, 3u) << "the simulated picture's red is its whole seconds";
    EXPECT_EQ((*pixel >> 8) & 0xff, 0xffu);
    EXPECT_TRUE(shown->isReadyForDisplay());
}

// The red of the window's picture at a point (the simulated picture's red is its whole seconds).
int redAt(ui::WindowHost& host, double x, double y)
{
    const auto frame = host.renderFrame();
    cairo_surface_t* surface = frame->surface();
    cairo_surface_flush(surface);
    // Points become device pixels through the screen's scale, as the host's picture is larger than
    // the window on a screen with a scale above 1.
    const double scale = ui::Screen::main().scale();
    const auto* row = cairo_image_surface_get_data(surface) + static_cast<int>(y * scale) * cairo_image_surface_get_stride(surface);
    return static_cast<int>((reinterpret_cast<const std::uint32_t*>(row)[static_cast<int>(x * scale)] >> 16) & 0xff);
}

TEST_F(PlayerLayerDrawing, AWindowDrawsEachNewPictureOnceAndAnUnchangedOneNotAgain)
{
    auto clip = item("redraw", lasting(10));
    auto player = QueuePlayer::withItems({clip});
    auto window = ui::View::make<ui::Window>(ui::Screen::main().bounds());
    auto video = ui::View::make(ui::Rect::make(0, 40, 160, 90));
    window->addSubview(video);
    auto shown = PlayerLayer::make();
    shown->attach(video->layer());
    shown->setPlayer(player);
    ui::WindowHost host(window, ui::WindowHostOptions{});
    host.start();
    player->play();
    time_.advance(0.5);
    // Only differences from this count are checked later, as the number of paints before the first
    // stable picture is not fixed.
    const long painted = shown->picturesPainted();
    EXPECT_GE(painted, 1);
    // The video view starts at y 40 and is 90 high, so (80, 85) is its centre.
    EXPECT_EQ(redAt(host, 80, 85), 0);

    // The host draws every sixtieth of a second; the picture stays the same until 1 s.
    const auto drawn = host.framesDrawn();
    // Playback reaches 0.95 s here, still within the picture of second 0; the next 0.1 s crosses 1
    // s. The frame count was read after redAt, so a frame rendered by that call cannot disturb the
    // comparison.
    time_.advance(0.45);
    EXPECT_EQ(shown->picturesPainted(), painted) << "an unchanged picture is not painted again";
    EXPECT_EQ(host.framesDrawn(), drawn);

    time_.advance(0.1);
    EXPECT_EQ(shown->picturesPainted(), painted + 1) << "the picture of the next second is painted once";
    EXPECT_EQ(redAt(host, 80, 85), 1);
    time_.advance(0.3);
    EXPECT_EQ(shown->picturesPainted(), painted + 1);

    player->pause();
    time_.advance(2);
    EXPECT_EQ(shown->picturesPainted(), painted + 1) << "a paused picture is not painted again";
}

}  // namespace
}  // namespace media
