/*
 * Tests how geometry masks share the stencil buffer and how much of it gets cleared between them.
 * Two tests work on numbers alone: shapes are mapped to pixel boxes, and a region records which
 * boxes were written since the last whole clear. The others draw a frame and sample its pixels, so
 * a mask that leaks or clears too little shows up as a wrong colour. The last test covers when
 * drawing with an alpha of zero may be skipped.
 */
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "lmcode/source/geometry_mask.h"
#include "lmcode/source/gl_state.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/stencil_region.h"
#include "tests/lmcode/source/draw_fixture.h"

namespace {

using lm::Color;
using lm::PixelBox;
using lm::Point;
using lmtest::pixelNear;
using lmtest::kBlack;
using lmtest::kRed;
using lmtest::kGreen;


TEST(PixelBounds, ShapesMapToWindowPixelsOneWiderOnEachSide)
{
    // A 2D camera's projection over a 200 × 100 viewport: y grows downwards in
    // points, upwards in GL window pixels.
    const glm::mat4 ortho = glm::ortho(0.0f, 200.0f, 100.0f, 0.0f, -1.0f, 1.0f);
    const PixelBox viewport{0, 0, 200, 100};
    const std::vector<Point> rect = {Point(10, 20, 0), Point(50, 20, 0), Point(50, 60, 0), Point(10, 60, 0)};
    // Worked through: x runs from 10 to 50, and y from 20 to 60 flips to 40 to 80 in a viewport
    // 100 high. One pixel more on each side gives the origin (9, 39) and the size 40 + 2 = 42.
    EXPECT_EQ(lm::pixelBoundsOf(rect, ortho, viewport), (PixelBox{9, 39, 42, 42}));
    // Moved by the modelview, and by a viewport that does not start at 0.
    const glm::mat4 moved = ortho * glm::translate(glm::mat4(1.0f), glm::vec3(100, 0, 0));
    EXPECT_EQ(lm::pixelBoundsOf(rect, moved, viewport), (PixelBox{109, 39, 42, 42}));
    // The viewport's origin is added last: 9 + 5 = 14 and 39 + 7 = 46.
    EXPECT_EQ(lm::pixelBoundsOf(rect, ortho, PixelBox{5, 7, 200, 100}), (PixelBox{14, 46, 42, 42}));
    // Cut to the viewport, where nothing outside is drawn.
    const std::vector<Point> huge = {Point(-1e9f, -1e9f, 0), Point(1e9f, 1e9f, 0)};
    // The cut happens before the widening, so the largest box is the viewport plus one pixel all
    // round. It also keeps huge coordinates from overflowing an int.
    EXPECT_EQ(lm::pixelBoundsOf(huge, ortho, viewport), (PixelBox{-1, -1, 202, 102}));
    EXPECT_EQ(lm::pixelBoundsOf({}, ortho, viewport), PixelBox{});
    // A point behind the eye of a perspective: the whole viewport.
    const glm::mat4 perspective = glm::perspective(1.0f, 2.0f, 0.1f, 100.0f);
    // The camera looks along negative z, so z = 5 lies behind it and has no usable projection. The
    // fallback is the viewport itself, without the extra pixel.
    EXPECT_EQ(lm::pixelBoundsOf({Point(0, 0, 5), Point(1, 1, -5)}, perspective, viewport), viewport);
}

TEST(StencilRegion, KnowsWhatMasksWroteSinceTheLastWholeClear)
{
    lm::StencilRegion region;
    EXPECT_TRUE(region.unknown());
    region.add(PixelBox{0, 0, 10, 10});
    EXPECT_TRUE(region.unknown()) << "a mask drawn over unknown contents leaves them unknown";
    region.cleared();
    EXPECT_TRUE(region.clear());
    region.add(PixelBox{5, 5, 0, 10});
    EXPECT_TRUE(region.clear()) << "an empty box writes nothing";
    region.add(PixelBox{10, 20, 30, 40});
    region.add(PixelBox{-5, 30, 10, 100});
    ASSERT_FALSE(region.clear());
    ASSERT_FALSE(region.unknown());
    // The record is one box around everything written. x spans -5 to 40, a width of 45, and y
    // spans 20 to 130, a height of 110, though part of that area was never written.
    EXPECT_EQ(region.written(), (PixelBox{-5, 20, 45, 110}));
    region.forget();
    EXPECT_TRUE(region.unknown());
}

// Two masked parents side by side, each over a child covering the whole view
// in its own colour.
class MaskClearing : public lmtest::DrawTest {
public:
    using lmtest::DrawTest::frame;
    using lmtest::DrawTest::root;
    // The mask shape covers x to x + 40 and 10 to 50 in y. The cover fills the view, so its colour
    // appears exactly where the stencil lets it through.
    lm::Object* masked(float x, bool clears, bool inverse, const Color& color)
    {
        auto* parent = add(new lm::Object());
        auto* shape = new lm::RectShape(40, 40, 0);
        shape->position = Point(x, 10, 0);
        masks.push_back(std::make_unique<lm::GeometryMask>(shape, clears, inverse));
        // The parent gets a plain pointer, while the masks vector owns the mask. A mask must
        // therefore outlive the parent that uses it.
        parent->addModifier(masks.back().get());
        auto* cover = parent->addChild(new lm::RectShape(float(lmtest::kViewWidth), float(lmtest::kViewHeight), 0));
        cover->fillColor = color;
        return parent;
    }
    std::vector<std::unique_ptr<lm::GeometryMask>> masks;

protected:
    void TearDown() override
    {
        // The scene goes first because its objects still point at the masks; the base class cleans
        // up last.
        rootObject.reset();
        masks.clear();
        DrawTest::TearDown();
    }
};

// Two clearing masks, at 10 and 60 points, each showing only its own shape;
// pixels sampled at the window's scale.
void expectEachClearingMaskShowsOnlyItsOwnShape(MaskClearing& test, float scale)
{
    struct Case {
        bool secondInverse;
        glview::Pixel inFirst, inSecond, between;
    };
    // The first shape spans 10 to 50 and the second 60 to 100, so x = 55 falls in the gap. If the
    // second mask did not clear, the first row would show green instead of red at (30, 30).
    const Case cases[] = {
        {false, kRed, kGreen, kBlack},
        // Everything but the second shape: over the first one's too.
        {true, kGreen, kBlack, kGreen},
    };
    const auto at = [scale](const glview::PixelImage& image, float x, float y) {
        return image.at(int(x * scale), int(y * scale));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondInverse ? "second mask inverse" : "second mask plain");
        test.masked(10, true, false, Color(1, 0, 0, 1));
        test.masked(60, true, c.secondInverse, Color(0, 1, 0, 1));
        const glview::PixelImage image = test.frame();
        EXPECT_TRUE(pixelNear(at(image, 30, 30), c.inFirst));
        EXPECT_TRUE(pixelNear(at(image, 80, 30), c.inSecond));
        EXPECT_TRUE(pixelNear(at(image, 55, 30), c.between));
        // The point (80, 70) lies below the second shape, which ends at y = 50, so it must look
        // like the gap.
        EXPECT_TRUE(pixelNear(at(image, 80, 70), c.between));
        test.root()->removeAllChildren(true);
        test.masks.clear();
    }
}

TEST_F(MaskClearing, EachClearingMaskShowsOnlyItsOwnShape) { expectEachClearingMaskShowsOnlyItsOwnShape(*this, 1); }

class MaskClearingAtScaleTwo : public MaskClearing {
protected:
    // googletest constructs the fixture before it calls SetUp, so the scale is already in place
    // when set-up begins.
    MaskClearingAtScaleTwo() { screenScale = 2; }
};

TEST_F(MaskClearingAtScaleTwo, EachClearingMaskShowsOnlyItsOwnShape)
{
    expectEachClearingMaskShowsOnlyItsOwnShape(*this, 2);
}

TEST_F(MaskClearing, ANonClearingMaskAddsToTheOneBefore)
{
    masked(10, true, false, Color(1, 0, 0, 1));
    masked(100, false, false, Color(0, 1, 0, 1));
    const glview::PixelImage image = frame();
    // The second cover is drawn later and passes through both shapes, which is why green replaces
    // red here.
    EXPECT_TRUE(pixelNear(image.at(30, 30), kGreen)) << "the first shape's stencil stays for the second";
    EXPECT_TRUE(pixelNear(image.at(120, 30), kGreen));
    EXPECT_TRUE(pixelNear(image.at(75, 30), kBlack));
}

TEST_F(MaskClearing, AFrameTrustsNoStencilFromBeforeIt)
{
    lm::Object* first = masked(10, true, false, Color(1, 0, 0, 1));
    frame();
    // Other code fills the stencil between frames; this frame's camera does
    // not clear, and its clearing mask moves elsewhere.
    glClearStencil(1);
    // The stencil now holds 1 everywhere, as if a mask had covered the view. The clear value then
    // returns to 0 so that later clears do not write ones.
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(0);
    // Without a background clear the first frame's red stays on screen, which makes visible
    // whether the second frame draws at its old place.
    camera->clearsBackground = false;
    masks.front()->getShape()->position.x = 100;
    static_cast<lm::RectShape*>(first->getChild(0))->fillColor = Color(0, 1, 0, 1);
    const glview::PixelImage image = frame();
    EXPECT_TRUE(pixelNear(image.at(30, 30), kRed)) << "last frame's colour, not drawn over";
    EXPECT_TRUE(pixelNear(image.at(120, 30), kGreen));
    // The mask now covers only 100 to 140. Had just the area of the earlier mask been cleared, the
    // leftover ones would let green through at x = 75.
    EXPECT_TRUE(pixelNear(image.at(75, 30), kBlack)) << "the whole stencil was cleared";
}

// A rectangle drawn with blending of its own.
class BlendedRect : public lm::RectShape {
public:
    BlendedRect(GLenum source, GLenum destination) : lm::RectShape(20, 20, 0), source(source), destination(destination) {}
    // The window's blending is pushed and restored around the draw, so objects drawn afterwards
    // are not affected.
    void draw() override
    {
        lm::OpenGLState& state = lm::OpenGLState::get();
        state.pushBlendState();
        state.setBlendFunc(source, destination, source, destination);
        lm::RectShape::draw();
        state.popBlendState();
    }
    GLenum source, destination;
};

using TransparentDrawing = lmtest::DrawTest;

TEST_F(TransparentDrawing, OnlyBlendingThatHidesAnAlphaOfZeroSkipsTheDraw)
{
    lm::OpenGLState& state = lm::OpenGLState::get();
    struct Case {
        GLenum source, destination;
        float alpha;
        bool drawsNothing;
    };
    // At alpha 0 a GL_SRC_ALPHA source adds nothing, so the draw has no effect if the destination
    // keeps a factor of 1, as with GL_ONE or 1 - 0. A GL_ONE source still adds its colour, and a
    // GL_ZERO destination wipes what was there, so neither may be skipped.
    const Case cases[] = {
        {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 0, true},  {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 0.01f, false},
        {GL_SRC_ALPHA, GL_ONE, 0, true},                  {GL_ONE, GL_ONE_MINUS_SRC_ALPHA, 0, false},
        {GL_ONE, GL_ONE, 0, false},                        {GL_SRC_ALPHA, GL_ZERO, 0, false},
    };
    for (const Case& c : cases) {
        state.pushBlendState();
        state.setBlendFunc(c.source, c.destination, c.source, c.destination);
        EXPECT_EQ(state.drawsNothingAt(c.alpha), c.drawsNothing) << c.source << " " << c.destination << " " << c.alpha;
        state.popBlendState();
    }

    // Drawn where the source's colour counts whatever its alpha: added red.
    auto* added = add(new BlendedRect(GL_ONE, GL_ONE));
    added->fillColor = Color(1, 0, 0, 0);
    // Under the window's blending: nothing, and still a target for touches.
    auto* clear = add(new lm::RectShape(20, 20, 0));
    clear->position = Point(40, 0, 0);
    clear->fillColor = Color(0, 1, 0, 0);
    const glview::PixelImage image = frame();
    EXPECT_TRUE(pixelNear(image.at(10, 10), kRed));
    EXPECT_TRUE(pixelNear(image.at(50, 10), kBlack));
    // The rectangle spans 40 to 60 in x, so the touch at (50, 10) hits it although the same pixel
    // stayed black.
    EXPECT_TRUE(clear->pointInside(50, 10, 0, true));
    root()->removeAllChildren(true);
}

}  // namespace
