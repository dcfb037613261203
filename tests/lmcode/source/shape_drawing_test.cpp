/*
 * Draws small scenes into a real GL view and checks single pixels of the result. A test usually
 * hangs nodes under the root with add(), calls frame() to draw them and get an image, and samples
 * points just inside and just outside an expected edge. Image coordinates start at the top left,
 * like the scene's own. Objects that live on a test's stack, such as textures and masks, must be
 * detached from the tree before they go, since the root outlives the test body.
 */
#include <gtest/gtest.h>

#include "lmcode/source/draw.h"
#include "lmcode/source/geometry_mask.h"
#include "lmcode/source/gl_state.h"
#include "lmcode/source/matrix_stacks.h"
#include "lmcode/source/oval_shape.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/shape2d.h"
#include "lmcode/source/stroke.h"
#include "tests/lmcode/source/draw_fixture.h"
#include "tests/lmcode/source/scene_fixture.h"

namespace {

using lm::Color;
using lm::Point;
using lmtest::pixelNear;
using lmtest::kBlack;
using lmtest::kRed;
using lmtest::kGreen;
using lmtest::kBlue;
using lmtest::kWhite;


class ShapeDrawing : public lmtest::DrawTest {};

TEST_F(ShapeDrawing, FirstFrameCreatesTheRootOnceAfterTheGLStateAndViewport)
{
    lm::Rect viewportSeen;
    bool stateExisted = false;
    // The old platform is destroyed first. Assigning straight away would construct the new one
    // while the old one still existed.
    platform.reset();
    platform = std::make_unique<lmtest::TestPlatform>(window.get(), [&](std::uint32_t id) {
        EXPECT_EQ(id, 0u);
        ++rootsMade;
        stateExisted = lm::OpenGLState::exists();
        viewportSeen = lm::OpenGLState::get().getViewport();
        // The callback runs in the middle of creating the root, so the window must not report one
        // yet.
        EXPECT_EQ(lm::currentApplicationWindow()->getRootObject(), nullptr) << "no second root while making the first";
        rootObject = std::make_unique<lm::Object>("root");
        rootObject->addModifier(camera.get());
        return rootObject.get();
    });
    window->draw();  // draw before any update also makes it
    EXPECT_EQ(rootsMade, 1);
    frame();
    frame();
    EXPECT_EQ(rootsMade, 1);
    EXPECT_TRUE(stateExisted);
    // The size was recorded inside the callback, which shows that the viewport was in place before
    // the root was made.
    EXPECT_FLOAT_EQ(viewportSeen.width, float(lmtest::kViewWidth));
    EXPECT_FLOAT_EQ(viewportSeen.height, float(lmtest::kViewHeight));
    EXPECT_EQ(window->getRootObject(), rootObject.get());
}

TEST_F(ShapeDrawing, CameraAndFilledRectangle)
{
    auto* rect = add(new lm::RectShape(50, 40, 0));
    rect->position = Point(20, 30, 0);
    rect->fillColor = Color(1, 0, 0, 1);
    const glview::PixelImage image = frame();
    // The rectangle spans x 20 to 70 and y 30 to 70. The red samples lie a pixel or two inside
    // those edges, and the black ones at 19 and 71 lie just outside.
    EXPECT_TRUE(pixelNear(image.at(21, 31), kRed));
    EXPECT_TRUE(pixelNear(image.at(68, 68), kRed));
    EXPECT_TRUE(pixelNear(image.at(19, 31), kBlack));
    EXPECT_TRUE(pixelNear(image.at(71, 50), kBlack));
    EXPECT_TRUE(pixelNear(image.at(40, 71), kBlack)) << "y runs downward from the top";
    EXPECT_TRUE(pixelNear(image.at(200, 150), kBlack));
}

TEST_F(ShapeDrawing, AppliedAlphaBlendsOverTheBackground)
{
    auto* rect = add(new lm::RectShape(50, 50, 0));
    rect->fillColor = Color(1, 1, 1, 1);
    rect->alpha = 0.5f;
    const glview::PixelImage image = frame();
    // White at half alpha over opaque black gives 0.5 × 255, about 128. The alpha channel is
    // blended with the same factors: 0.5 × 0.5 + 1 × 0.5 = 0.75, which is about 191.
    EXPECT_TRUE(pixelNear(image.at(25, 25), {128, 128, 128, 191}, 3));
}

TEST_F(ShapeDrawing, RoundedRectangleWithFillAndOutline)
{
    auto* rect = add(new lm::RectShape(100, 60, 15));
    rect->position = Point(40, 40, 0);
    rect->fillColor = Color(0, 0, 1, 1);
    rect->strokeColor = Color(1, 1, 1, 1);
    rect->generateStroke(4, lm::LM_STROKE_PLACE_CENTER, lm::LM_STROKE_JOIN_MITER, 0);
    // Four corners of ten points make 40.
    ASSERT_EQ(rect->getNumPoints(), 40);
    const glview::PixelImage image = frame();
    EXPECT_TRUE(pixelNear(image.at(90, 70), kBlue));         // middle
    EXPECT_TRUE(pixelNear(image.at(90, 40), kWhite));        // top edge, under the band
    EXPECT_TRUE(pixelNear(image.at(40, 70), kWhite));        // left edge
    // A centred band of width 4 reaches 2 units to either side of the edge at y = 40, so it ends
    // at 38 and row 37 stays black.
    EXPECT_TRUE(pixelNear(image.at(90, 37), kBlack));        // beyond the band
    // The corner arc is centred on (55, 55) with radius 15, and the band extends it to 17. The
    // centre of pixel (42, 42) is about 17.7 away, just beyond the band. The next check mirrors
    // this at the bottom-right corner.
    EXPECT_TRUE(pixelNear(image.at(42, 42), kBlack));        // cut corner
    EXPECT_TRUE(pixelNear(image.at(139 - 2, 99 - 2), kBlack));
}

TEST_F(ShapeDrawing, Oval)
{
    auto* oval = add(new lm::OvalShape(120, 60, 60));
    // The position is the centre of the oval, so it reaches 60 units sideways and 30 up and down.
    oval->position = Point(128, 96, 0);
    oval->fillColor = Color(0, 1, 0, 1);
    const glview::PixelImage image = frame();
    EXPECT_TRUE(pixelNear(image.at(128, 96), kGreen));
    EXPECT_TRUE(pixelNear(image.at(128 + 57, 96), kGreen));
    EXPECT_TRUE(pixelNear(image.at(128, 96 + 27), kGreen));
    // At (50, 25) from the centre, (50/60)² + (25/30)² is about 1.39. That is more than 1 and so
    // outside the ellipse, while both offsets are still within the box.
    EXPECT_TRUE(pixelNear(image.at(128 + 50, 96 + 25), kBlack));  // outside the ellipse, inside its box
    EXPECT_TRUE(pixelNear(image.at(128 + 62, 96), kBlack));
}

TEST_F(ShapeDrawing, PolygonFilledAsAFan)
{
    auto* shape = add(new lm::Shape2D());
    shape->addPoints({Point(10, 10), Point(110, 10), Point(10, 110)});
    shape->fillColor = Color(1, 0, 0, 1);
    const glview::PixelImage image = frame();
    EXPECT_TRUE(pixelNear(image.at(20, 20), kRed));
    // The sloping side runs along x + y = 120. This point adds up to 110 and is inside; the next
    // adds up to 160 and is outside.
    EXPECT_TRUE(pixelNear(image.at(80, 30), kRed));
    EXPECT_TRUE(pixelNear(image.at(80, 80), kBlack));  // beyond the hypotenuse
}

TEST_F(ShapeDrawing, TexturedShapeIsTintedByTheFill)
{
    // The four texels are opaque white, so whatever colour appears must come from the fill.
    const unsigned char pixels[] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    lm::Texture texture(2, 2, pixels, lm::TextureConfig(GL_RGBA));
    auto* rect = add(new lm::RectShape(&texture, lm::LM_TEX_FIT_EXACT, lm::LM_ALIGN_TOP_LEFT));
    rect->fillColor = Color(0, 1, 0, 1);
    EXPECT_EQ(rect->getBounds().width, 2.0f);
    // Scaling the 2 × 2 shape by 20 makes it 40 pixels wide, which puts x = 20 inside and x = 41
    // outside.
    rect->scale = Point(20, 20, 1);
    const glview::PixelImage image = frame();
    EXPECT_TRUE(pixelNear(image.at(20, 20), kGreen));
    EXPECT_TRUE(pixelNear(image.at(41, 20), kBlack));
    // The texture is a local and the shape points to it, so the shape is removed before the
    // texture is destroyed.
    root()->removeChild(rect, true);
}

TEST_F(ShapeDrawing, CameraThatDoesNotClearKeepsTheLastFrame)
{
    auto* rect = add(new lm::RectShape(20, 20, 0));
    rect->fillColor = Color(1, 0, 0, 1);
    frame();
    root()->removeChild(rect, true);
    // With clearing on, the removed rectangle disappears in the next frame. This is the control
    // for the second half, where the same steps with clearing off must leave it visible.
    EXPECT_TRUE(pixelNear(frame().at(10, 10), kBlack));
    rect = add(new lm::RectShape(20, 20, 0));
    rect->fillColor = Color(1, 0, 0, 1);
    frame();
    root()->removeChild(rect, true);
    camera->clearsBackground = false;
    EXPECT_TRUE(pixelNear(frame().at(10, 10), kRed));
}

TEST_F(ShapeDrawing, ScreenScaleTwoMapsPointsToTwoPixels)
{
    // The platform was built with a pointer to the window, so it goes before the window is
    // replaced.
    platform.reset();
    // The window is half the view's size in points and has a scale of 2, so it still fills the
    // view in pixels.
    window = std::make_unique<lm::Window>("window", 0, 0, 0, lmtest::kViewWidth / 2.0f, lmtest::kViewHeight / 2.0f,
                                          2.0f);
    platform = std::make_unique<lmtest::TestPlatform>(window.get(), [this](std::uint32_t) {
        rootObject = std::make_unique<lm::Object>("root");
        rootObject->addModifier(camera.get());
        return rootObject.get();
    });
    auto* rect = add(new lm::RectShape(64, 48, 0));
    // The rectangle covers x 64 to 128 and y 48 to 96 in points, which is x 128 to 256 and y 96 to
    // 192 in pixels. Pixel column 126 is therefore just outside.
    rect->position = Point(64, 48, 0);
    rect->fillColor = Color(0, 1, 0, 1);
    const glview::PixelImage image = frame();
    EXPECT_TRUE(pixelNear(image.at(130, 98), kGreen));
    EXPECT_TRUE(pixelNear(image.at(254, 190), kGreen)) << "(128, 96) points is the bottom-right corner";
    EXPECT_TRUE(pixelNear(image.at(126, 98), kBlack));
    // The scale is kept in matrixStacks(), outside the fixture's members, so it is set back to 1
    // for the tests that follow.
    lm::matrixStacks().setScreenScale(1.0f);
}

TEST_F(ShapeDrawing, TexturedRectShowsTheHighTEdgeAtTheTopAndAlphaTexturesTakeTheColour)
{
    // Rows bottom-up as GL takes them: t = 0 red, t = 1 blue.
    const unsigned char rows[] = {255, 0, 0, 255, 0, 0, 255, 255};
    lm::Texture picture(1, 2, rows, lm::TextureConfig(GL_RGBA));
    const unsigned char opaque[] = {255, 255, 255, 255};
    lm::TextureConfig alphaConfig(GL_ALPHA);
    alphaConfig.minFilter = GL_NEAREST;
    alphaConfig.magFilter = GL_NEAREST;
    lm::Texture alphaMask(1, 1, opaque, alphaConfig, 1);
    // drawTexturedRect draws at once instead of adding a node, so it has to be called from a
    // draw() that runs within a frame. The class keeps references, so both textures must outlive
    // it.
    class Painter : public lm::Object {
    public:
        Painter(const lm::Texture& p, const lm::Texture& a) : picture(p), alpha(a) {}
        void draw() override
        {
            lm::OpenGLState& state = lm::OpenGLState::get();
            // White leaves the picture's own colours unchanged. The alpha texture has no colour of
            // its own, so it shows the green set before it.
            state.setColor(Color(1, 1, 1, 1));
            lm::drawTexturedRect(picture, 0, 0, 40, 40);
            state.setColor(Color(0, 1, 0, 1));
            lm::drawTexturedRect(alpha, 100, 0, 20, 20);
        }
        const lm::Texture& picture;
        const lm::Texture& alpha;
    };
    add(new Painter(picture, alphaMask));
    const glview::PixelImage image = frame();
    // The two texels meet at y = 20. Sampling near the top and bottom edges, with a wider
    // tolerance, keeps clear of blending between them.
    EXPECT_TRUE(pixelNear(image.at(20, 2), kBlue, 8));
    EXPECT_TRUE(pixelNear(image.at(20, 37), kRed, 8));
    EXPECT_TRUE(pixelNear(image.at(110, 10), kGreen));
    EXPECT_EQ(alphaMask.getBytesPerPixel(), 1u);
    EXPECT_TRUE(alphaMask.isAlphaMask());
    EXPECT_FALSE(lm::Texture(1, 1, nullptr, lm::TextureConfig(GL_RGB)).isAlphaMask());
    // The painter refers to textures that are about to leave scope, so it is deleted here rather
    // than in the fixture's teardown.
    root()->removeAllChildren(true);
}

// Keeps the mask alive for as long as the node that uses it. The node receives a raw pointer
// through addModifier, so the fixture owns the mask and controls when it is destroyed.
class Masks : public lmtest::DrawTest {
protected:
    // A parent with a mask of a 50 × 40 rectangle at (30, 20), over a child
    // that covers the whole view in green.
    lm::Shape2D* build(bool inverse)
    {
        // The mask is attached to the parent and not to the cover, so what is tested is its effect
        // on a subtree. The cover fills the view, which makes the visible green area show the
        // mask's shape.
        auto* parent = add(new lm::Object("masked"));
        auto* shape = new lm::RectShape(50, 40, 0);
        shape->position = Point(30, 20, 0);
        mask = std::make_unique<lm::GeometryMask>(shape, true, inverse);
        parent->addModifier(mask.get());
        auto* cover = new lm::RectShape(float(lmtest::kViewWidth), float(lmtest::kViewHeight), 0);
        cover->fillColor = Color(0, 1, 0, 1);
        parent->addChild(cover);
        return cover;
    }
    void TearDown() override
    {
        // The order matters: the tree holding the mask's pointer goes first, then the mask, and
        // the base teardown comes last.
        rootObject.reset();
        mask.reset();
        DrawTest::TearDown();
    }
    std::unique_ptr<lm::GeometryMask> mask;
};

TEST_F(Masks, StencilMaskClipsTheSubtree)
{
    lm::Shape2D* cover = build(false);
    auto* after = add(new lm::RectShape(10, 10, 0));  // a sibling drawn after the masked subtree
    after->position = Point(200, 150, 0);
    after->fillColor = Color(1, 0, 0, 1);
    const glview::PixelImage image = frame();
    // The mask spans x 30 to 80 and y 20 to 60. Two samples are just inside opposite corners and
    // one is just past the left edge.
    EXPECT_TRUE(pixelNear(image.at(31, 21), kGreen));
    EXPECT_TRUE(pixelNear(image.at(78, 58), kGreen));
    EXPECT_TRUE(pixelNear(image.at(29, 21), kBlack));
    EXPECT_TRUE(pixelNear(image.at(100, 100), kBlack));
    EXPECT_TRUE(pixelNear(image.at(205, 155), kRed)) << "stencil test is off again after the masked subtree";

    // Hit tests respect the mask's bounds, in window coordinates.
    EXPECT_TRUE(cover->pointInside(40, 30, 0, true));
    EXPECT_FALSE(cover->pointInside(100, 100, 0, true)) << "outside the mask of its parent";
    EXPECT_TRUE(mask->pointInside(Point(30, 20, 0)));
    // The far corner (30 + 50, 20 + 40) still counts as inside, so the bounds include their edges.
    EXPECT_TRUE(mask->pointInside(Point(80, 60, 0)));
    EXPECT_FALSE(mask->pointInside(Point(29, 20, 0)));
}

TEST_F(Masks, InverseMaskLetsEverythingButTheShapeThrough)
{
    build(true);
    const glview::PixelImage image = frame();
    // This point is inside the rectangle, which the inverse mask cuts out; the other two are
    // outside it and keep the cover's green.
    EXPECT_TRUE(pixelNear(image.at(40, 30), kBlack));
    EXPECT_TRUE(pixelNear(image.at(100, 100), kGreen));
    EXPECT_TRUE(pixelNear(image.at(10, 10), kGreen));
}

TEST_F(Masks, MaskWithoutShapeDoesNothing)
{
    lm::GeometryMask empty(nullptr, true, false);
    EXPECT_FALSE(empty.pointInside(Point(0, 0, 0)));
    auto* rect = add(new lm::RectShape(20, 20, 0));
    rect->addModifier(&empty);
    const glview::PixelImage image = frame();
    // A mask with no shape contains no point for hit tests, yet it must not hide what it is
    // attached to. The rectangle shows in white, the fill it has when none is set.
    EXPECT_TRUE(pixelNear(image.at(10, 10), kWhite));
    // The mask is a stack object, while the rectangle stays under the root until teardown, so the
    // two are separated here.
    rect->removeModifier(&empty, false);
}

class ImmediateDrawing : public lmtest::DrawTest {};

TEST_F(ImmediateDrawing, StrokedRectSitsOnPixelCentres)
{
    class Outline : public lm::Object {
    public:
        void draw() override
        {
            lm::OpenGLState::get().setColor(Color(1, 1, 1, 1));
            lm::OpenGLState::get().setLineWidth(1);
            // The fractions are dropped from position and size alike: 10.7 becomes 10 and 99.9
            // becomes 99, so the right side is at 109. Likewise 20 + 50 puts the bottom at 70.
            lm::drawStrokedRect(10.7f, 20.2f, 99.9f, 50.5f);
        }
    };
    add(new Outline());
    const glview::PixelImage image = frame();
    EXPECT_TRUE(pixelNear(image.at(10, 45), kWhite));
    EXPECT_TRUE(pixelNear(image.at(109, 45), kWhite));
    EXPECT_TRUE(pixelNear(image.at(60, 20), kWhite));
    EXPECT_TRUE(pixelNear(image.at(60, 70), kWhite));
    // The pixel next to the left side is black, so the line is one pixel wide and not smeared over
    // two columns.
    EXPECT_TRUE(pixelNear(image.at(11, 45), kBlack));
    EXPECT_TRUE(pixelNear(image.at(60, 45), kBlack));
}

TEST(RoundedRectPoints, ArcsRunClockwiseFromTheLeftEdge)
{
    // With y pointing down, the points go from the left edge over the top-left corner and on
    // round. Indexes 0 to 9 form the first arc, 10 starts the second at x = 100 - 10, and 39 ends
    // the last at y = 50 - 10.
    const std::vector<Point> points = lm::roundedRectPoints(100, 50, 10);
    ASSERT_EQ(points.size(), 40u);
    EXPECT_EQ(points[0], Point(0, 10, 0));
    EXPECT_NEAR(points[9].x, 10, 1e-4);
    EXPECT_NEAR(points[9].y, 0, 1e-4);
    EXPECT_NEAR(points[10].x, 90, 1e-4);
    EXPECT_NEAR(points[10].y, 0, 1e-4);
    EXPECT_NEAR(points[39].x, 0, 1e-4);
    EXPECT_NEAR(points[39].y, 40, 1e-4);
}

TEST_F(ShapeDrawing, AMaskedNodeDeletedInItsOwnDrawLeavesTheRestOfTheFrameUnmasked)
{
    lm::GeometryMask mask(new lm::RectShape(10, 10, 0), true, false);
    auto* holder = add(new lmtest::Probe("holder"));
    holder->addModifier(&mask);
    // The node is deleted while its own draw() is running and its mask is in force. Whatever turns
    // the stencil test off afterwards must not depend on the node still being there.
    holder->onDraw = [this, holder] { root()->removeChild(holder, true); };
    auto* after = add(new lm::RectShape(100, 100, 0));
    after->position = Point(50, 50, 0);
    after->fillColor = Color(1, 0, 0, 1);
    const glview::PixelImage pixels = frame();
    EXPECT_TRUE(pixelNear(pixels.at(100, 100), kRed)) << "no stencil test left on";
    EXPECT_EQ(glIsEnabled(GL_STENCIL_TEST), GL_FALSE);
}

TEST_F(ShapeDrawing, BindingsChangedOutsideTheFrameworkAreBoundAgainNextFrame)
{
    auto* square = add(new lm::RectShape(40, 40, 0));
    square->position = Point(20, 20, 0);
    square->fillColor = Color(0, 0, 1, 1);
    EXPECT_TRUE(pixelNear(frame().at(40, 40), kBlue));
    // Another library drawing into the same context between frames.
    glUseProgram(0);
    // These calls undo the state the last frame left behind: no program, no position array and a
    // stray texture coordinate array. A frame that relied on remembered bindings would fail to
    // draw the square.
    glDisableVertexAttribArray(lm::kPositionAttribute);
    glEnableVertexAttribArray(lm::kTextureCoordinatesAttribute);
    // A new colour ensures that the check sees a fresh draw and not the blue square from before.
    square->fillColor = Color(0, 1, 0, 1);
    EXPECT_TRUE(pixelNear(frame().at(40, 40), kGreen));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
