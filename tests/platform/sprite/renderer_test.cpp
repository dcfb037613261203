/*
 * Draws small scenes with sprite::Renderer into a headless GL view and compares single pixels read
 * back from it. The fixture makes the view and its context current before a test, draw() renders
 * the scene and returns the pixels, and TearDown gives the GL objects back. The view has one pixel
 * per point, so pixel positions can be worked out from node positions. quadsDrawn() shows what was
 * left out of a frame.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/glview/driver_pin.h"
#include "platform/glview/gl_view_controller.h"
#include "platform/sprite/emitter.h"
#include "platform/sprite/renderer.h"

namespace {

using glview::Pixel;

// A square of one colour, side points wide at scale 1, which is as many pixels. Sprites made from
// it take that size.
sprite::TextureRef solid(double r, double g, double b, double side)
{
    return sprite::Texture::fromImage(ui::Image::draw({side, side}, 1, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, r, g, b);
        cairo_paint(cr);
    }));
}

// Scenes of 64 × 48 points drawn into a headless GL view of that many pixels.
class SpriteRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { glview::keepDriverLoaded(); }
    void SetUp() override
    {
        glview::GLViewOptions options;
        options.width = 64;
        options.height = 48;
        view = std::make_unique<glview::GLViewController>(options);
        ASSERT_TRUE(view->isValid()) << view->error();
        ASSERT_TRUE(view->makeCurrent());
        scene->setBackgroundColor(ui::Color::rgba(0, 0, 1, 1));
    }
    // GL objects can be deleted only while their context is current, so this happens here and not
    // in the destructors. When SetUp failed there may be no usable context, and the release is
    // skipped.
    void TearDown() override
    {
        if (view && view->makeCurrent()) renderer.releaseGL();
    }
    glview::PixelImage draw()
    {
        renderer.draw(*scene, 64, 48);
        return view->readPixels();
    }

    std::unique_ptr<glview::GLViewController> view;
    std::shared_ptr<sprite::Scene> scene = sprite::Scene::make({64, 48});
    sprite::Renderer renderer;
};

TEST_F(SpriteRendererTest, SpritesDrawAtTheirPlaceOverTheBackgroundInZOrder)
{
    auto red = sprite::Node::sprite(solid(1, 0, 0, 16));
    red->setZPosition(2);
    auto green = sprite::Node::sprite(solid(0, 1, 0, 16));
    green->setPosition({8, 0});
    green->setZPosition(1);
    scene->addChild(red);
    scene->addChild(green);
    auto frame = draw();
    // The origin is the middle (32, 24); y points up.
    EXPECT_EQ(frame.at(32, 24), (Pixel{255, 0, 0, 255})) << "the higher z draws over, whatever the order of adding";
    // Red covers columns 24 to 39 and green 32 to 47. Both cover column 32, where the z order
    // decides, but only green reaches 45.
    EXPECT_EQ(frame.at(45, 24), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(frame.at(2, 2), (Pixel{0, 0, 255, 255}));

    red->setPosition({0, 16});
    red->setScale(0.5);
    frame = draw();
    // The centre moves to row 24 - 16 = 8, and 16 points at half scale cover rows 4 to 11, so row
    // 3 is background again.
    EXPECT_EQ(frame.at(32, 8), (Pixel{255, 0, 0, 255})) << "16 points up is 16 rows nearer the top";
    EXPECT_EQ(frame.at(32, 3), (Pixel{0, 0, 255, 255})) << "half the size";
    // Two ways to be invisible, no opacity and hidden: neither may cost a quad.
    green->setAlpha(0);
    red->setHidden(true);
    draw();
    EXPECT_EQ(renderer.quadsDrawn(), 0u);
}

TEST_F(SpriteRendererTest, HalfOpacityBlendsAndParticlesAdd)
{
    auto red = sprite::Node::sprite(solid(1, 0, 0, 64));
    red->setAlpha(0.5);
    scene->addChild(red);
    auto frame = draw();
    // Half of full red over full blue leaves about 127.5 of both; the tolerance takes up the
    // rounding.
    EXPECT_NEAR(frame.at(10, 10).r, 128, 2);
    EXPECT_NEAR(frame.at(10, 10).b, 128, 2);

    // The half red sprite has to go first, or the particles would be added to its mixture instead
    // of to plain blue.
    red->removeFromParent();
    auto emitter = sprite::Emitter::make(*sprite::EmitterDescription::fromJSON(
        R"({"birthRate": 30, "lifetime": 100, "positionRange": [0, 0], "color": [1, 0, 0], "blend": "add"})"));
    // The white texture lets the description's red through unchanged. Overlapping particles add up
    // and stop at 255, so the exact number born in 0.1 s does not change the pixel.
    emitter->setParticleTexture(solid(1, 1, 1, 8));
    emitter->advanceSimulationTime(0.1);
    scene->addChild(emitter);
    frame = draw();
    EXPECT_EQ(renderer.quadsDrawn(), emitter->particles().size());
    EXPECT_EQ(frame.at(32, 24), (Pixel{255, 0, 255, 255})) << "red added to the blue background";
}

}  // namespace
