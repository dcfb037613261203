#include <gtest/gtest.h>

#include "platform/media/player_layer.h"
#include "platform/ui/renderer.h"
#include "tests/platform/media/simulated_fixture.h"

namespace media {
namespace {

TEST(PlayerLayerGravity, FitsFillsOrStretchesThePicture)
{
    struct Case {
        const char* gravity;
        ui::Rect expected;
    };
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
    cairo_surface_flush(surface);
    const auto* pixel = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                               45 * cairo_image_surface_get_stride(surface)) + 80;
    EXPECT_EQ((*pixel >> 16) & 0xff, 3u) << "the simulated picture's red is its whole seconds";
    EXPECT_EQ((*pixel >> 8) & 0xff, 0xffu);
    EXPECT_TRUE(shown->isReadyForDisplay());
}

}  // namespace
}  // namespace media
