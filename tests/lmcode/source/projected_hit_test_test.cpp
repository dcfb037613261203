/*
 * Checks hit testing of window points against shapes given in an object's local coordinates. One
 * helper supplies the matrices for the whole group, mapping local (x, y) to window (100 + 2x, 50 +
 * 2y), and each expectation follows from that mapping.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "lmcode/source/projected_hit_test.h"

namespace {

using lm::Point;

// The set of an object drawn at (100, 50) with scale 2 under a 2D camera of
// a 1024 × 768 window (y down).
lm::MatrixSet drawnAtScaleTwo()
{
    lm::MatrixSet set;
    set.projection = glm::ortho(0.0f, 1024.0f, 768.0f, 0.0f, -1.0f, 1.0f);
    // The scale acts on the point before the translation, so local (10, 10) lands at (120, 70) and
    // the offset itself is not doubled.
    set.modelview = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(100, 50, 0)), glm::vec3(2, 2, 1));
    set.viewport = lm::Rect(0, 0, 1024, 768);
    return set;
}

TEST(ProjectedHitTest, RectangleCoversWhereTheObjectWasDrawnEdgesIncluded)
{
    const lm::MatrixSet set = drawnAtScaleTwo();
    const lm::Rect local(0, 0, 10, 10);
    struct Case {
        Point window;
        bool inside;
    } cases[] = {
        {{110, 60}, true},  {{100, 50}, true},  {{120, 70}, true},   {{120, 50}, true}, {{100, 70}, true},
        {{101, 69}, true},  {{119, 51}, true},  {{99.9f, 60}, false}, {{121, 60}, false}, {{110, 49}, false},
        {{110, 71}, false}, {{10, 10}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(lm::pointInProjectedRect(c.window, set, local), c.inside) << c.window;
}

TEST(ProjectedHitTest, ZeroSizeRectangleContainsNothing)
{
    const lm::MatrixSet set = drawnAtScaleTwo();
    // Edges count as inside, so a collapsed rectangle could still match its own corner: (100, 50)
    // is local (0, 0) and (110, 60) is local (5, 5).
    for (const lm::Rect& empty : {lm::Rect(0, 0, 0, 0), lm::Rect(5, 5, 0, 0), lm::Rect(0, 0, 10, 0)})
        for (const Point& window : {Point(100, 50), Point(110, 60), Point(10, 10), Point(900, 700)})
            EXPECT_FALSE(lm::pointInProjectedRect(window, set, empty)) << window;
}

TEST(ProjectedHitTest, TriangleInLocalCoordinates)
{
    const lm::MatrixSet set = drawnAtScaleTwo();
    const Point a(0, 0), b(10, 0), c(0, 10);
    EXPECT_TRUE(lm::pointInProjectedTriangle({104, 54}, set, a, b, c));
    // Local (5, 5), exactly on the slanted edge where x + y = 10; the next point is local (7.5,
    // 7.5), past it.
    EXPECT_TRUE(lm::pointInProjectedTriangle({110, 60}, set, a, b, c));
    EXPECT_FALSE(lm::pointInProjectedTriangle({115, 65}, set, a, b, c));
    EXPECT_FALSE(lm::pointInProjectedTriangle({4, 4}, set, a, b, c));
}

}  // namespace
