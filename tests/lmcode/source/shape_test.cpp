/*
 * Checks the geometry, outlines, tweens, copies, XML form and hit tests of the 2D shapes. The
 * Shapes and ShapeXml tests work on plain objects and compare points, offsets and stored fields.
 * The ShapeHits tests need the drawing fixture, because a window point can be tested against a
 * shape only after a frame has recorded how that shape was mapped to the screen. Expected numbers
 * come from the shapes' geometry.
 */
#include <gtest/gtest.h>

#include <memory>

#include "lmcode/source/easing.h"
#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/oval_shape.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/shape2d.h"
#include "lmcode/source/stroke.h"
#include "lmcode/source/base64.h"
#include "lmcode/source/xml.h"
#include "tests/lmcode/source/draw_fixture.h"

namespace {

using lm::Color;
using lm::Point;

TEST(Shapes, DefaultRectangleAndOval)
{
    lm::RectShape rect;
    ASSERT_EQ(rect.getNumPoints(), 4);
    EXPECT_EQ(rect.points[2], Point(100, 100, 0));
    const lm::Rect bounds = rect.getBounds();
    EXPECT_FLOAT_EQ(bounds.width, 100);
    EXPECT_FLOAT_EQ(bounds.height, 100);

    lm::OvalShape oval;
    ASSERT_EQ(oval.getNumPoints(), 30);
    EXPECT_NEAR(oval.points[0].x, 50, 1e-4);
    // Thirty points are 12 degrees apart on a circle of radius 50, so point 1 is (50 cos 12°, 50
    // sin 12°), or (48.907, 10.396).
    EXPECT_NEAR(oval.points[1].x, 48.907, 1e-3);
    EXPECT_NEAR(oval.points[1].y, 10.396, 1e-3);
    const lm::Rect ovalBounds = oval.getBounds();
    EXPECT_NEAR(ovalBounds.x, -50, 1e-3);
    // No point falls exactly at the top. The nearest are at 84 and 96 degrees, where 50 sin 84° is
    // 49.726, so the box is slightly less than 100 high. Point 15 is at 180 degrees, which makes
    // the left side a full -50.
    EXPECT_NEAR(ovalBounds.y, -49.726, 1e-3);
    EXPECT_NEAR(ovalBounds.height, 99.452, 1e-3);
}

TEST(Shapes, ReshapeChangesThePointCountAndRegeneratesAShownOutline)
{
    lm::RectShape rect(200, 60, 10);
    EXPECT_EQ(rect.getNumPoints(), 40);
    rect.generateStroke(2, lm::LM_STROKE_PLACE_CENTER, lm::LM_STROKE_JOIN_MITER, 0);
    // The band closes by repeating the first point and has two vertices per outline point: 41 × 2
    // for the rounded shape, then 5 × 2 once reshape drops the corners.
    EXPECT_EQ(rect.strokePoints.size(), 41u * 2);
    rect.reshape(200, 60, 0);
    EXPECT_EQ(rect.getNumPoints(), 4);
    EXPECT_EQ(rect.strokePoints.size(), 5u * 2);

    lm::OvalShape oval(40, 20, 8);
    oval.setAlignment(lm::LM_ALIGN_TOP_LEFT);
    oval.reshape(80, 40, 8);
    EXPECT_EQ(oval.getNumPoints(), 8);
    EXPECT_NEAR(oval.points[0].x, 40, 1e-4);
    // The points lie around the centre, so aligning to the top left shifts them by half the width:
    // 80 / 2 = 40.
    EXPECT_NEAR(oval.offset.x, 40, 1e-4) << "alignment follows the new size";
    oval.reshape(80, 40, 12);
    EXPECT_EQ(oval.getNumPoints(), 12);
}

TEST(Shapes, StrokeWidthZeroTurnsTheOutlineOffAndKeepsTheBand)
{
    lm::RectShape rect(10, 10, 0);
    rect.generateStroke(2, lm::LM_STROKE_PLACE_CENTER, lm::LM_STROKE_JOIN_MITER, 0);
    EXPECT_TRUE(rect.strokeEnabled);
    EXPECT_FALSE(rect.useSimpleStroke);
    const std::size_t band = rect.strokePoints.size();
    rect.generateStroke(0, lm::LM_STROKE_PLACE_CENTER, lm::LM_STROKE_JOIN_MITER, 0);
    EXPECT_FALSE(rect.strokeEnabled);
    // Width 0 clears the enabled flag but leaves the generated vertices in place, so an empty
    // strokePoints cannot be used to tell whether the outline is off.
    EXPECT_EQ(rect.strokePoints.size(), band);
}

TEST(Shapes, AddPointKeepsTheAlignmentSetPointDoesNot)
{
    lm::Shape2D shape;
    shape.setAlignment(lm::LM_ALIGN_CENTER_CENTER);
    shape.addPoint(0, 0)->addPoint(100, 0)->addPoint(100, 50);
    // The bounds are 100 × 50, so centring shifts them by -50 and -25.
    EXPECT_FLOAT_EQ(shape.offset.x, -50);
    EXPECT_FLOAT_EQ(shape.offset.y, -25);
    EXPECT_TRUE(shape.setPoint(2, Point(200, 50, 0)));
    // The shape is now 200 wide and centring would need -100. The offset stays at -50 because
    // setPoint does not align again.
    EXPECT_FLOAT_EQ(shape.offset.x, -50);
    // With three points the valid indexes are 0 to 2. One past the end and a negative index are
    // both refused, and the count is unchanged.
    EXPECT_FALSE(shape.setPoint(3, Point()));
    EXPECT_FALSE(shape.setPoint(-1, Point()));
    EXPECT_EQ(shape.getNumPoints(), 3);
}

TEST(Shapes, ColourTweenRunsThroughHueOpaque)
{
    auto clock = std::make_shared<foundation::VirtualClock>();
    foundation::setSharedClock(clock);
    lm::getElapsedTime();
    lm::RectShape rect;
    rect.fillColor = Color(1, 0, 0, 0.5f);
    rect.fillColorTween.reset();
    rect.fillColorTween.startValue = Color(1, 0, 0, 0.5f);
    rect.fillColorTween.endValue = Color(0, 0, 1, 1);
    rect.fillColorTween.setTweenFunction(lm::linearFunc).setDuration(1.0f);
    rect.fillColorTween.start();
    bool sawGreen = false;
    // Sixty steps of 1/60 second cover the tween's one-second duration.
    for (int i = 0; i < 60; ++i) {
        clock->advance(1.0 / 60);
        rect.updateAllTweens();
        // The fill starts at alpha 0.5, but the tween writes full opacity from its first step.
        EXPECT_FLOAT_EQ(rect.fillColor.a, 1.0f);
        sawGreen = sawGreen || (rect.fillColor.g > 0.9f && rect.fillColor.r < 0.1f);
        // Hue runs from red at 0 to blue at 240 degrees by way of green at 120. A plain mix of red
        // and blue, or the short way round the wheel, would have both channels high at once.
        EXPECT_LT(std::min(rect.fillColor.r, rect.fillColor.b), 0.1f) << "never through magenta";
    }
    EXPECT_TRUE(sawGreen);
    // The clock is shared by the whole process, so the virtual one is taken out before other tests
    // run.
    foundation::setSharedClock(nullptr);
}

TEST(Shapes, CopiesShareTheTextureButTweenTheirOwnFill)
{
    lm::RectShape rect(30, 20, 5);
    rect.fillColor = Color(0, 1, 0, 1);
    rect.generateStroke(3, lm::LM_STROKE_PLACE_CENTER, lm::LM_STROKE_JOIN_ROUND, 0);
    std::unique_ptr<lm::RectShape> copy(static_cast<lm::RectShape*>(rect.copy()));
    EXPECT_FLOAT_EQ(copy->cornerRadius, 5);
    EXPECT_EQ(copy->points.size(), rect.points.size());
    EXPECT_EQ(copy->strokePoints.size(), rect.strokePoints.size());
    EXPECT_EQ(copy->join, lm::LM_STROKE_JOIN_ROUND);
    // The copy's tween must point at the copy's own colour; a pointer carried over from the
    // original would animate the original instead.
    EXPECT_EQ(copy->fillColorTween.target, &copy->fillColor);

    lm::OvalShape oval(40, 20, 12);
    std::unique_ptr<lm::OvalShape> ovalCopy(static_cast<lm::OvalShape*>(oval.copy()));
    EXPECT_FLOAT_EQ(ovalCopy->width, 40);
    EXPECT_EQ(ovalCopy->getNumPoints(), 12);
}

TEST(ShapeXml, WritesItsKeysBeforeTheObjectsAndReadsThemBack)
{
    lm::RectShape rect(40, 30, 6);
    rect.fillColor = Color(0.25f, 0.5f, 0.75f, 1);
    rect.strokeColor = Color(1, 0, 0, 0.5f);
    // The outline flags are set to differ from what reading produces, so the checks at the end
    // show that read() sets them itself instead of restoring them.
    rect.strokeEnabled = false;
    rect.useSimpleStroke = true;
    rect.closed = true;
    rect.strokeWidth = 3;
    rect.join = lm::LM_STROKE_JOIN_ROUND;
    rect.position = Point(7, 8, 0);
    rect.name = "panel";
    lm::XMLDocument document;
    lm::XMLNode node = document.getRootNode().addChild("object");
    rect.write(node);
    // The rectangle is written as a general shape, so its 40 corner points are stored and a plain
    // Shape2D can load it.
    EXPECT_STREQ(node.getHandle().attribute("type").value(), "Shape2D");
    EXPECT_STREQ(node.getHandle().first_child().name(), "fillDrawStyle");
    EXPECT_EQ(node.getChild("points").getHandle().first_child().type(), pugi::node_cdata);

    lm::Shape2D read;
    read.read(node);
    ASSERT_EQ(read.getNumPoints(), 40);
    EXPECT_EQ(read.points[17], rect.points[17]);
    EXPECT_EQ(read.fillColor, rect.fillColor);
    EXPECT_EQ(read.strokeColor, rect.strokeColor);
    EXPECT_EQ(read.name, "panel");
    EXPECT_FLOAT_EQ(read.position.x, 7);
    // Reading ends with a centred mitre outline of the stored width.
    EXPECT_TRUE(read.strokeEnabled);
    EXPECT_FALSE(read.useSimpleStroke);
    EXPECT_EQ(read.join, lm::LM_STROKE_JOIN_MITER);
    EXPECT_EQ(read.strokeWidth, 3);
    EXPECT_EQ(read.strokePoints.size(), 41u * 2);
}

TEST(ShapeXml, OnlyWholePointsAreRead)
{
    // A point takes three 4-byte floats, or 12 bytes. 25 bytes hold two points, and the one left
    // over is ignored.
    const unsigned char bytes[25] = {};
    lm::XMLDocument document;
    lm::XMLNode node = document.getRootNode().addChild("object");
    node.addChild("points").setInnerString(lm::base64Encode(bytes, sizeof bytes));
    lm::Shape2D shape;
    shape.read(node);
    EXPECT_EQ(shape.getNumPoints(), 2);
    EXPECT_FALSE(shape.strokeEnabled) << "a missing width reads as 0";
}

class ShapeHits : public lmtest::DrawTest {};

TEST_F(ShapeHits, FillTrianglesDecideAfterADrawUnderTheCamera)
{
    auto* rect = add(new lm::RectShape(50, 40, 0));
    rect->position = Point(20, 30, 0);
    auto* line = add(new lm::Shape2D());
    line->addPoint(0, 0)->addPoint(100, 100);
    auto* strip = add(new lm::Shape2D());
    strip->fillDrawStyle = GL_TRIANGLE_STRIP;
    strip->addPoints({Point(150, 0), Point(150, 50), Point(200, 0), Point(200, 50)});
    auto* lines = add(new lm::Shape2D());
    lines->fillDrawStyle = GL_LINE_LOOP;
    lines->addPoints({Point(0, 100), Point(50, 100), Point(50, 150)});

    EXPECT_FALSE(rect->pointInside(25, 35, 0, true)) << "never drawn: nothing to map the point with";
    frame();
    EXPECT_TRUE(rect->pointInside(25, 35, 0, true));
    EXPECT_TRUE(rect->pointInside(20, 30, 0, true)) << "corners count";
    EXPECT_TRUE(rect->pointInside(70, 50, 0, true)) << "edges count";
    EXPECT_FALSE(rect->pointInside(71, 50, 0, true));
    // With the last argument false the point is in the shape's own coordinates, so (5, 5) is
    // compared directly with the 50 × 40 outline.
    EXPECT_TRUE(rect->pointInside(5, 5, 0, false)) << "local points";
    EXPECT_FALSE(line->pointInside(50, 50, 0, true)) << "two points make no triangle";
    // This point is beyond the diagonal x + y = 200, so it is hit through the strip's second
    // triangle and not its first.
    EXPECT_TRUE(strip->pointInside(190, 40, 0, true));
    // The point would be inside if these three corners were filled, so the miss is due to the line
    // style.
    EXPECT_FALSE(lines->pointInside(40, 110, 0, true)) << "not a fill primitive";
    rect->visible = false;
    EXPECT_FALSE(rect->pointInside(25, 35, 0, true));
}

TEST_F(ShapeHits, AShapeDrawnWithoutA2DCameraIsNeverHit)
{
    auto* rect = add(new lm::RectShape(50, 40, 0));
    camera->enabled = false;
    // The camera type is a global that could still hold the value from an earlier frame, so it is
    // cleared as well as disabling the camera.
    lm::currentCameraType = 0;
    frame();
    EXPECT_FALSE(rect->pointInside(10, 10, 0, true));
    camera->enabled = true;
    frame();
    EXPECT_TRUE(rect->pointInside(10, 10, 0, true));
}

TEST_F(ShapeHits, RemoveTextureOnlyDeletesWhenAsked)
{
    lm::RectShape rect(10, 10, 0);
    auto* texture = new lm::Texture(4, 4, nullptr, lm::TextureConfig(GL_RGBA));
    rect.placeTexture(texture, lm::LM_TEX_FIT_EXACT);
    ASSERT_EQ(rect.texCoords.size(), 4u);
    // The first corner, at the top left, gets t = 1 and the opposite one gets t = 0, so the high t
    // edge of the texture is shown at the top.
    EXPECT_EQ(rect.texCoords[0], Point(0, 1, 0));
    EXPECT_EQ(rect.texCoords[2], Point(1, 0, 0));
    rect.removeTexture(false);
    // With false the call leaves the texture attached, so the shape still reports one.
    EXPECT_TRUE(rect.hasTexture());
    rect.removeTexture(true);
    EXPECT_FALSE(rect.hasTexture());
}

}  // namespace
