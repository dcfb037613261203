/*
 * Checks the arithmetic, comparison and text forms of points, rectangles and colours, and the
 * offsets that alignment codes produce. The tests share no state and mostly walk tables of cases.
 * Equality on points and colours is tolerant, and many other expectations here rest on that:
 * results such as 0.6 or 128/255 need to match only to about a millionth. Loosening that
 * comparison would weaken the rest of the tests without making them fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "lmcode/source/alignment.h"
#include "lmcode/source/color.h"
#include "lmcode/source/point.h"
#include "lmcode/source/rect.h"

namespace {

using lm::Color;
using lm::Point;
using lm::Rect;

// The cases bracket the limit: a difference of 5e-7 in one component still counts as equal, while
// 2e-6 does not, whichever component it is in.
TEST(PointTest, ComparesWithinOneMillionthPerComponent)
{
    struct Case {
        Point a, b;
        bool equal;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}, true},
        {{0, 0, 0}, {5e-7f, 0, 0}, true},
        {{0, 0, 0}, {0, 2e-6f, 0}, false},
        {{1, 1, 0}, {1, 1, 2e-6f}, false},
        {{1, 1, 1}, {1.0000005f, 1, 1}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.a << " vs " << c.b;
}

TEST(PointTest, TextFormsReadAndWrite)
{
    struct Case {
        const char* text;
        bool ok;
        Point value;
    } cases[] = {
        {"Point(1.5,2,0)", true, {1.5f, 2, 0}},
        {"Point(1,2)", true, {1, 2, 0}},
        {"Point(-3,4.25,7)", true, {-3, 4.25f, 7}},
        {"Point(1)", false, {0, 0, 0}},
        {"", false, {0, 0, 0}},
        {"(1,2,3)", false, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // The 9s make leftovers visible: a failed read must give (0,0,0), not keep the old value
        // or a half-read one. "Point(1)" does contain a number, yet its x is not stored. A missing
        // third number is accepted and sets z to 0.
        Point p(9, 9, 9);
        EXPECT_EQ(p.fromString(c.text), c.ok) << c.text;
        EXPECT_EQ(p, c.value) << c.text;
    }
    EXPECT_EQ(Point(1.5f, 2).toString(), "Point(1.5,2,0)");
    // Numbers are written with about six significant digits and no trailing zeros, so 0.1f prints
    // as 0.1 and a million switches to exponent form.
    EXPECT_EQ(Point(0.1f, -7, 1e6f).toString(), "Point(0.1,-7,1e+06)");
    std::ostringstream out;
    out << Point(3, 4, 5);
    EXPECT_EQ(out.str(), "Point(3,4,5)");
}

TEST(PointTest, Arithmetic)
{
    Point a(3, 4, 0);
    EXPECT_FLOAT_EQ(a.getLength(), 5);
    EXPECT_FLOAT_EQ(a.getLengthSquared(), 25);
    EXPECT_FLOAT_EQ(a.getDist({0, 0, 0}), 5);
    // The length is 5, so (3,4,0) becomes (3/5, 4/5, 0).
    EXPECT_EQ(a.getNormalized(), Point(0.6f, 0.8f, 0));
    EXPECT_EQ(Point(1, 0, 0).getCross({0, 1, 0}), Point(0, 0, 1));
    EXPECT_EQ(a + Point(1, 1, 1), Point(4, 5, 1));
    EXPECT_EQ(a - Point(1, 1, 1), Point(2, 3, -1));
    EXPECT_EQ(-a, Point(-3, -4, 0));
    EXPECT_EQ(a * 2.0f, Point(6, 8, 0));
    EXPECT_EQ(2.0f * a, Point(6, 8, 0));
    EXPECT_EQ(a / 2.0f, Point(1.5f, 2, 0));
    EXPECT_EQ(a * Point(2, 3, 4), Point(6, 12, 0));
    Point b = a;
    b += Point(1, 1, 1);
    b -= Point(0, 2, 0);
    EXPECT_EQ(b, Point(4, 3, 1));

    Point n(0, 3, 4);
    n.normalize();
    EXPECT_EQ(n, Point(0, 0.6f, 0.8f));
    // A zero vector has no direction; normalizing must leave it at zero and not divide by its
    // length, which would give NaN.
    Point zero;
    zero.normalize();
    EXPECT_EQ(zero, Point(0, 0, 0));
}

// Screen y grows downward, so turning (1,0) by 90 degrees to (0,1) looks clockwise. The x and y
// checks use a margin because the cosine of a right angle does not come out as exactly zero in
// floating point, whereas z is expected to be exactly 0 even though 5 went in.
TEST(PointTest, RotationTurnsClockwiseOnScreenAndDropsZ)
{
    Point r = Point(1, 0, 5).getRotated(90);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    EXPECT_EQ(r.z, 0);
    Point back = Point(0, 2, 0).getRotated(-90);
    EXPECT_NEAR(back.x, 2, 1e-6);
    EXPECT_NEAR(back.y, 0, 1e-6);
}

// The far corner is position plus size, (10+30, 20+40) = (40,60), and it counts as inside. Two
// rectangles that share an edge therefore both contain the points on it.
TEST(RectTest, CornersAndContainmentIncludeAllEdges)
{
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.getTopLeft(), Point(10, 20));
    EXPECT_EQ(r.getPosition(), Point(10, 20));
    EXPECT_EQ(r.getSize(), Point(30, 40));
    EXPECT_EQ(r.getTopRight(), Point(40, 20));
    EXPECT_EQ(r.getBottomLeft(), Point(10, 60));
    EXPECT_EQ(r.getBottomRight(), Point(40, 60));

    struct Case {
        float x, y;
        bool inside;
    } cases[] = {
        {10, 20, true}, {40, 60, true}, {40, 20, true}, {10, 60, true}, {25, 40, true},
        {9.99f, 30, false}, {40.01f, 30, false}, {20, 19.99f, false}, {20, 60.01f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.contains(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(r.contains(Point(c.x, c.y)), c.inside);
    }
}

TEST(RectTest, IncludeGrowsToHoldPointsAndRects)
{
    // A default rectangle is not treated as "nothing yet": its origin takes part in the union.
    // Including (10,10) to (15,15) thus gives a 15 by 15 rectangle at (0,0), not a 5 by 5 one at
    // (10,10).
    Rect r;
    r.include(Rect(10, 10, 5, 5));
    EXPECT_EQ(r.getPosition(), Point(0, 0));
    EXPECT_EQ(r.getSize(), Point(15, 15));

    Rect s(0, 0, 10, 10);
    // Left moves to -5 and bottom to 20 while right stays 10 and top stays 0, giving a size of 15
    // by 20. The point (3,3) added next lies inside and changes nothing.
    s.include(-5, 20);
    EXPECT_EQ(s.getTopLeft(), Point(-5, 0));
    EXPECT_EQ(s.getBottomRight(), Point(10, 20));
    s.include(Point(3, 3));
    EXPECT_EQ(s.getSize(), Point(15, 20));

    // The z of 9 given to both points must not show up again in the position or the size.
    Rect t(Point(1, 2, 9), Point(3, 4, 9));
    t.setPosition(5, 6);
    EXPECT_EQ(t.getTopLeft(), Point(5, 6));
    EXPECT_EQ(t.getSize(), Point(3, 4));
}

// Text channels run from 0 to 255, alpha included: 51 becomes 0.2 and 127.5 becomes 0.5. Hex
// digits may be in either case, but the three-digit short form is refused.
TEST(ColorTest, TextFormsReadAsDocumented)
{
    struct Case {
        const char* text;
        bool ok;
        Color value;
    } cases[] = {
        {"#ff0000", true, {1, 0, 0, 1}},
        {"#ff000080", true, {1, 0, 0, 128 / 255.0f}},
        {"#00FF7f", true, {0, 1, 127 / 255.0f, 1}},
        {"#fff", false, {0, 0, 0, 0}},
        {"rgb(255,128,0)", true, {1, 128 / 255.0f, 0, 1}},
        {"rgba(0,0,255,51)", true, {0, 0, 1, 0.2f}},
        {"rgba(255.000000,127.500000,0.000000,255.000000)", true, {1, 0.5f, 0, 1}},
        {"rgb(1,2)", false, {0, 0, 0, 0}},
        {"red", false, {0, 0, 0, 0}},
        {"", false, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        // Starting from 0.3 in all channels shows that a failed read clears the colour instead of
        // leaving the previous one.
        Color color(0.3f, 0.3f, 0.3f, 0.3f);
        EXPECT_EQ(color.set(std::string(c.text)), c.ok) << c.text;
        EXPECT_EQ(color, c.value) << c.text << " read as " << color;
    }
}

TEST(ColorTest, WrittenTextReadsBackToTheSameColour)
{
    EXPECT_EQ(Color::red.toString(), "rgba(255.000000,0.000000,0.000000,255.000000)");
    // Six decimals on the 0 to 255 scale lose far less than the comparison allows, so even 0.123
    // survives the trip through text.
    for (const Color& c : {Color::orange, Color::lightGrey, Color(0.123f, 0.456f, 0.789f, 0.5f), Color::transparent}) {
        Color back;
        ASSERT_TRUE(back.set(c.toString())) << c;
        EXPECT_EQ(back, c) << c.toString();
    }
    std::ostringstream out;
    out << Color::white;
    EXPECT_EQ(out.str(), "rgba(255.000000,255.000000,255.000000,255.000000)");
}

TEST(ColorTest, ConstructionAndNamedColours)
{
    EXPECT_EQ(Color(), Color::transparent);
    EXPECT_EQ(Color(Color::orange, 0.5f), Color(1, 0.5f, 0.2f, 0.5f));
    Color c;
    c.set255(255, 51, 0, 255);
    EXPECT_EQ(c, Color(1, 0.2f, 0, 1));
    c.set(Color::cyan);
    EXPECT_EQ(c, Color(0, 1, 1, 1));
    EXPECT_EQ(Color::magenta, Color(1, 0, 1, 1));
    EXPECT_EQ(Color::darkGrey, Color(0.25f, 0.25f, 0.25f, 1));
    EXPECT_FALSE(Color::black == Color::transparent);
    // These two lines bracket the tolerance for colours, which applies to alpha as well: 5e-7
    // apart is equal, 2e-6 apart is not.
    EXPECT_EQ(Color(0, 0, 0, 0.5f) == Color(0, 0, 0, 0.5000005f), true);
    EXPECT_EQ(Color(0, 0, 0, 0.5f) == Color(0, 0, 0, 0.500002f), false);
}

// Hue is a fraction of a full turn, so green is 1/3 and blue 2/3. For (0.5, 0.25, 0.25) the value
// is the largest channel, 0.5, and the saturation is (0.5 - 0.25) / 0.5 = 0.5.
TEST(ColorTest, HsvConversions)
{
    struct Case {
        Color rgb;
        Point hsv;
    } cases[] = {
        {Color::white, {0, 0, 1}},
        {Color::black, {0, 0, 0}},
        {Color::red, {0, 1, 1}},
        {Color::green, {1.0f / 3, 1, 1}},
        {Color::blue, {2.0f / 3, 1, 1}},
        {Color::magenta, {5.0f / 6, 1, 1}},
        {Color(0.5f, 0.25f, 0.25f, 1), {0, 0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rgb.getHSV(), c.hsv) << c.rgb << " gave " << c.rgb.getHSV();
        // White and black have no saturation and so no meaningful hue; the way back is tried for
        // the other rows.
        if (c.hsv.y > 0) {
            Color back;
            back.fromHSV(c.hsv);
            EXPECT_EQ(back, c.rgb) << c.hsv;
        }
    }
    // Eased values that overshoot still give a colour.
    Color wrapped(0.2f, 0.2f, 0.2f, 0.2f);
    // A hue of 1 is a full turn and lands on red again. The colour began with alpha 0.2 and must
    // equal opaque red, so the conversion sets alpha too.
    wrapped.fromHSV({1.0f, 1, 1});
    EXPECT_EQ(wrapped, Color::red);
    EXPECT_EQ(lm::hsv2rgb(-0.1f, 1, 1), lm::hsv2rgb(0.9f, 1, 1));
    EXPECT_EQ(lm::hsv2rgb(2.25f, 1, 1), lm::hsv2rgb(0.25f, 1, 1));
    // Adding 1 to so small a negative hue rounds to exactly 1.0 in float, so wrapping alone can
    // yield a full turn, which must still come out as red.
    EXPECT_EQ(lm::hsv2rgb(-1e-9f, 1, 1), Color::red);
    // Saturation and value are clamped to the range 0 to 1 rather than wrapped like hue: 1.3 and
    // 1.2 act as 1, and -0.2 in the next line acts as 0, which gives grey.
    EXPECT_EQ(lm::hsv2rgb(0, 1.3f, 1.2f), Color::red);
    EXPECT_EQ(lm::hsv2rgb(0.5f, -0.2f, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // A NaN hue is treated as 0.
    EXPECT_EQ(lm::hsv2rgb(std::nanf(""), 1, 1), Color::red);
}

// Offsets are indices, so the far edge is the extent minus one: with 3 by 5, right is 2 and top is
// 4, and the centre is half of that, (1,2). An unknown code such as 42 gives the same zero offset
// as no alignment.
TEST(AlignmentTest, OffsetsUseTextureSpaceWithTopAtHighY)
{
    Point extent(3, 5);
    struct Case {
        int code;
        Point offset;
    } cases[] = {
        {lm::LM_ALIGN_NONE, {0, 0}},       {lm::LM_ALIGN_TOP_LEFT, {0, 4}},
        {lm::LM_ALIGN_TOP_CENTER, {1, 4}}, {lm::LM_ALIGN_TOP_RIGHT, {2, 4}},
        {lm::LM_ALIGN_CENTER_LEFT, {0, 2}}, {lm::LM_ALIGN_CENTER_CENTER, {1, 2}},
        {lm::LM_ALIGN_CENTER_RIGHT, {2, 2}}, {lm::LM_ALIGN_BOTTOM_LEFT, {0, 0}},
        {lm::LM_ALIGN_BOTTOM_CENTER, {1, 0}}, {lm::LM_ALIGN_BOTTOM_RIGHT, {2, 0}},
        {42, {0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(lm::alignmentOffset(extent, c.code), c.offset) << c.code;
}

}  // namespace
