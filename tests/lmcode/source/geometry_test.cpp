/*
 * Pins down the geometry helpers and the integer formatter by fixed cases, mostly at their edges:
 * parallel lines, points on a border, triangles without area and the lowest int.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "lmcode/source/geometry.h"
#include "lmcode/source/number_text.h"

namespace {

using lm::Point;

// A line is given as a point and a direction. The third pair meets at 3, 2: -4 + 3.5 × 2 = 3 and
// -1 + 1 × 3 = 2. Skew lines return false but still write the nearest point on each line; parallel
// ones return false and leave both outputs as they were.
TEST(LineIntersectionTest, MeetingSkewAndParallelLines)
{
    Point out1(7, 7, 7), out2(7, 7, 7);
    EXPECT_TRUE(lm::lineIntersection({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, out1, out2));
    EXPECT_EQ(out1, Point(0, 0, 0));
    EXPECT_EQ(out2, Point(0, 0, 0));

    EXPECT_FALSE(lm::lineIntersection({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, out1, out2));
    EXPECT_EQ(out1, Point(0, 0, 0));
    EXPECT_EQ(out2, Point(0, 0, 1));

    EXPECT_TRUE(lm::lineIntersection({-4, 2, 0}, {2, 0, 0}, {3, -1, 0}, {0, 3, 0}, out1, out2));
    EXPECT_EQ(out1, Point(3, 2, 0));
    EXPECT_EQ(out2, Point(3, 2, 0));

    Point keep1(9, 9, 9), keep2(8, 8, 8);
    EXPECT_FALSE(lm::lineIntersection({0, 0, 0}, {1, 1, 0}, {0, 5, 0}, {-2, -2, 0}, keep1, keep2));
    EXPECT_EQ(keep1, Point(9, 9, 9));
    EXPECT_EQ(keep2, Point(8, 8, 8));
}

TEST(AngleBetweenSegmentsTest, SignedAngleFromFirstToSecond)
{
    const float half = std::numbers::pi_v<float> / 2;
    EXPECT_NEAR(lm::angleBetweenSegments({1, 0}, {0, 0}, {0, 1}), half, 1e-6);
    EXPECT_NEAR(lm::angleBetweenSegments({0, 1}, {0, 0}, {1, 0}), -half, 1e-6);
    EXPECT_NEAR(lm::angleBetweenSegments({3, 0}, {0, 0}, {7, 0}), 0, 1e-6);
    // Only x and y count: with z included, these two arms would not be opposite and the angle
    // would fall short of pi.
    EXPECT_NEAR(lm::angleBetweenSegments({6, 5, 9}, {5, 5, 0}, {4, 5, -3}), std::numbers::pi_v<float>, 1e-6);
}

// The long side is x + y = 10, so 5, 5 lies on it and counts as inside, while 5.01, 5 is out. A z
// of 100 changes nothing.
TEST(PointInTriangleTest, EdgesAndCornersAreInsideForBothWindings)
{
    const Point a(0, 0), b(10, 0), c(0, 10);
    struct Case {
        Point p;
        bool inside;
    } cases[] = {
        {{2, 2}, true},   {{0, 0}, true},   {{10, 0}, true}, {{0, 10}, true},
        {{5, 0}, true},   {{0, 5}, true},   {{5, 5}, true},  {{5.01f, 5}, false},
        {{-0.01f, 3}, false}, {{3, -0.01f}, false}, {{11, 0}, false}, {{2, 2, 100}, true},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(lm::pointInTriangle(t.p, a, b, c), t.inside) << t.p;
        EXPECT_EQ(lm::pointInTriangle(t.p, a, c, b), t.inside) << "reversed " << t.p;
        EXPECT_EQ(lm::pointInTriangle(t.p, b, c, a), t.inside) << "rotated " << t.p;
    }
}

// For a triangle shrunk to one point all edge cross products are zero, so a test that takes zero
// as inside would accept even the far probes. Points on the flat triangle, such as 5, 5, are
// refused too.
TEST(PointInTriangleTest, TriangleWithoutAreaContainsNothing)
{
    struct Case {
        Point a, b, c;
    } triangles[] = {
        {{0, 0}, {0, 0}, {0, 0}},
        {{4, 4}, {4, 4}, {4, 4}},
        {{0, 0}, {5, 5}, {10, 10}},
    };
    const Point probes[] = {{0, 0}, {4, 4}, {5, 5}, {-300, 120}, {900, -40}};
    for (const auto& t : triangles)
        for (const auto& p : probes) EXPECT_FALSE(lm::pointInTriangle(p, t.a, t.b, t.c)) << t.a << t.b << t.c << p;
}

TEST(NumberTextTest, PlainSignedDecimal)
{
    // The lowest int is written as a difference because 2147483648 does not fit an int. It has no
    // positive counterpart, so a conversion that negates first would overflow.
    struct Case {
        int value;
        const char* text;
    } cases[] = {{-42, "-42"}, {0, "0"}, {7, "7"}, {1234567, "1234567"}, {-2147483647 - 1, "-2147483648"}};
    for (const auto& c : cases) EXPECT_EQ(numberToString(c.value), c.text);
}

}  // namespace
