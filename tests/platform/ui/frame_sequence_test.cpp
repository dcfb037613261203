#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/frame_sequence.h"
#include "platform/ui/renderer.h"
#include "tests/platform/ui/image_compare.h"
#include "tests/platform/ui/test_pictures.h"

namespace {

using ui::Rect;

// A picture inside a container masked by an opaque rectangle, over a dark
// root, as the interstitial movies' layers are built.
struct FrameSequenceTest : ::testing::Test {
    std::shared_ptr<ui::Layer> root = ui::Layer::make();
    std::shared_ptr<ui::Layer> container = ui::Layer::make();
    std::shared_ptr<ui::Layer> picture = ui::Layer::make();
    std::shared_ptr<ui::Layer> mask = ui::Layer::make();
    ui::FrameSequence sequence;

    FrameSequenceTest()
    {
        root->setFrame(Rect::make(0, 0, 200, 120));
        root->setBackgroundColor(ui::Color::hex(0x202830));
        container->setFrame(Rect::make(0, 0, 200, 120));
        picture->setAnchorPoint({0, 0});
        picture->setBounds(Rect::make(0, 0, 97, 61));
        picture->setPosition({30, 20});
        picture->setContents(ui::test::detailedPhoto(0.9));
        mask->setAnchorPoint({0, 0});
        mask->setBounds(Rect::make(0, 0, 71.3, 47.6));
        mask->setPosition({40.6, 25.35});
        mask->setBackgroundColor(ui::Color::black());
        container->addSublayer(picture);
        container->setMask(mask);
        root->addSublayer(container);
    }
    ui::ImageRef drawn() const
    {
        return ui::Image::draw(root->bounds().size, 1, [this](cairo_t* cr) { ui::Renderer::draw(*root, cr, 0); });
    }
    ui::ImageRef frame()
    {
        return ui::Image::draw(root->bounds().size, 1, [this](cairo_t* cr) { ui::Renderer::drawFrame(*root, cr, 0, sequence); });
    }
};

struct Masking {
    const char* name;
    double opacity;
};

class FrameSequenceMaskTest : public FrameSequenceTest, public ::testing::WithParamInterface<Masking> {};

// The mask's edges lie within pixels: the clip gives them the share the mask
// gives them, once, whether or not the layer is translucent.
TEST_P(FrameSequenceMaskTest, ARectangleMaskClipsAsItMasks)
{
    container->setOpacity(GetParam().opacity);
    EXPECT_LE(ui::test::largestChannelDifference(*frame(), *drawn()), 1);
}

// A mask of another shape (rounded, translucent) still masks.
TEST_P(FrameSequenceMaskTest, AMaskOfAnotherShapeStillMasks)
{
    container->setOpacity(GetParam().opacity);
    mask->setCornerRadius(9);
    mask->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.5));
    EXPECT_LE(ui::test::largestChannelDifference(*frame(), *drawn()), 1);
}

INSTANTIATE_TEST_SUITE_P(Opacities, FrameSequenceMaskTest,
                         ::testing::Values(Masking{"opaque", 1}, Masking{"translucent", 0.6}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// A scaled picture moving by fractions of a pixel is copied once and drawn
// with its corner on the nearest whole pixel: each frame looks as the plain
// draw of the picture moved there.
TEST_F(FrameSequenceTest, AMovingScaledPictureIsCopiedOnceAndPlacedOnWholePixels)
{
    picture->setTransform(ui::Transform3D::scale(1.06, 1.06));
    mask->setBounds(Rect::make(0, 0, 200, 120));
    mask->setPosition({0, 0});
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        const ui::Point place{21.3 + 7.45 * step, 14.8 + 2.3 * step};
        picture->setPosition(place);
        const auto moving = frame();
        const ui::Point corner = picture->frame().origin;
        picture->setPosition({place.x + std::round(corner.x) - corner.x, place.y + std::round(corner.y) - corner.y});
        EXPECT_LE(ui::test::largestChannelDifference(*moving, *drawn()), 2);
    }
    EXPECT_EQ(sequence.copiesMade(), 1);
}

// A layer that a frame no longer draws loses its copy: shown again, it is
// copied again.
TEST_F(FrameSequenceTest, ALayerLeftOutOfAFrameLosesItsCopy)
{
    frame();
    frame();
    ASSERT_EQ(sequence.copiesMade(), 1);
    picture->setHidden(true);
    frame();
    picture->setHidden(false);
    EXPECT_LE(ui::test::largestChannelDifference(*frame(), *drawn()), 1);
    EXPECT_EQ(sequence.copiesMade(), 2);
}

}  // namespace
