// A translucent or masked layer is drawn through a group sized to what it
// shows: everything its sublayers, custom drawing and images draw, also
// outside its bounds, must still appear, and no more than that.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <optional>

#include "platform/ui/image.h"
#include "platform/ui/layer.h"
#include "platform/ui/renderer.h"

namespace ui {
namespace {

// With the anchor in the top-left corner the position equals the frame's origin, so nested offsets
// simply add up in the cases below. A null colour leaves the layer without a background.
LayerRef boxAt(const Rect& frame, std::optional<Color> color)
{
    auto layer = Layer::make();
    layer->setAnchorPoint({0, 0});
    layer->setBounds(Rect::make(0, 0, frame.width(), frame.height()));
    layer->setPosition(frame.origin);
    layer->setBackgroundColor(color);
    return layer;
}

// A white 100 by 100 picture with `top` drawn over it.
ImageRef shotOf(const LayerRef& top)
{
    auto root = boxAt(Rect::make(0, 0, 100, 100), Color::whiteColor());
    root->addSublayer(top);
    return Renderer::renderImageAt(*root, 1, 0);
}

// The tree is a function and not a finished layer, so each case builds fresh layers when its test
// runs.
struct Case {
    const char* name;
    std::function<LayerRef()> tree;
    int x, y;
    double red, green;  // the pixel's expected red and green
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class TranslucentLayerTest : public ::testing::TestWithParam<Case> {};

TEST_P(TranslucentLayerTest, ShowsWhatItsTreeDrawsWhereverThatIs)
{
    const Case& c = GetParam();
    const Color pixel = shotOf(c.tree())->pixel(c.x, c.y);
    // Half-transparent black over the white backdrop reads 0.5; the tolerance absorbs the rounding
    // of stored colour levels.
    EXPECT_NEAR(pixel.red, c.red, 0.02) << c.x << "," << c.y;
    EXPECT_NEAR(pixel.green, c.green, 0.02) << c.x << "," << c.y;
}

LayerRef halfTransparentWithOutlyingSublayer()
{
    auto parent = boxAt(Rect::make(10, 10, 20, 20), Color::black());
    parent->setOpacity(0.5);
    // The offset counts from the parent, so this box covers 60 to 70 in the picture and the parent
    // 10 to 30. Pixel 65 falls in the box and pixel 45 in the gap.
    parent->addSublayer(boxAt(Rect::make(50, 50, 10, 10), Color::black()));
    return parent;
}

LayerRef halfTransparentWithScaledGrandchild()
{
    auto parent = boxAt(Rect::make(10, 10, 20, 20), Color::black());
    parent->setOpacity(0.5);
    auto child = boxAt(Rect::make(20, 0, 10, 10), Color::black());
    child->setTransform(Transform3D::scale(3, 3, 1));
    // Scaled by three about the child's corner at (30, 10), this box starts at 30 + 45 = 75 and 10
    // + 45 = 55 and is 15 wide, so it contains (82, 62).
    child->addSublayer(boxAt(Rect::make(15, 15, 5, 5), Color::black()));
    parent->addSublayer(child);
    return parent;
}

LayerRef halfTransparentDrawingOutsideItsBounds()
{
    auto parent = boxAt(Rect::make(10, 10, 20, 20), Color::black());
    parent->setOpacity(0.5);
    parent->setDrawer([](cairo_t* cr, const Rect&) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        // Drawn in the layer's own coordinates: the rectangle lands at 70 to 90 across and 10 to
        // 30 down in the picture.
        cairo_rectangle(cr, 60, 0, 20, 20);
        cairo_fill(cr);
    });
    return parent;
}

LayerRef maskedToItsLeftHalf()
{
    auto parent = boxAt(Rect::make(0, 40, 100, 20), Color::black());
    parent->addSublayer(boxAt(Rect::make(0, 20, 100, 20), Color::black()));
    // The mask is placed in the parent's coordinates, so it shows x 0 to 50 and y 40 to 100. The
    // tested row, 70, lies on the sublayer, below the parent's own fill.
    parent->setMask(boxAt(Rect::make(0, 0, 50, 60), Color::black()));
    return parent;
}

LayerRef translucentPictureAtAFractionalPlace()
{
    // The half-point offset makes the picture end at 60.5, so column 60 is partly covered and
    // column 62 must stay white.
    auto layer = boxAt(Rect::make(20.5, 20.5, 40, 40), std::nullopt);
    layer->setContents(Image::draw({40, 40}, 1, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_paint(cr);
    }));
    layer->setOpacity(0.5);
    return layer;
}

INSTANTIATE_TEST_SUITE_P(
    Groups, TranslucentLayerTest,
    ::testing::Values(Case{"OwnBounds", halfTransparentWithOutlyingSublayer, 20, 20, 0.5, 0.5},
                      Case{"SublayerOutsideTheBounds", halfTransparentWithOutlyingSublayer, 65, 65, 0.5, 0.5},
                      Case{"NothingBetween", halfTransparentWithOutlyingSublayer, 45, 45, 1, 1},
                      Case{"ScaledGrandchildOutsideTheBounds", halfTransparentWithScaledGrandchild, 82, 62, 0.5, 0.5},
                      Case{"CustomDrawingOutsideTheBounds", halfTransparentDrawingOutsideItsBounds, 80, 20, 0.5, 0.5},
                      Case{"InsideTheMask", maskedToItsLeftHalf, 25, 70, 0, 0},
                      Case{"OutsideTheMask", maskedToItsLeftHalf, 75, 70, 1, 1},
                      Case{"TranslucentPicture", translucentPictureAtAFractionalPlace, 40, 40, 1, 0.5},
                      Case{"NextToTheTranslucentPicture", translucentPictureAtAFractionalPlace, 62, 40, 1, 1}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace ui
