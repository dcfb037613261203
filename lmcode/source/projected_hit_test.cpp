/*
 * Moves local corners into window space before testing, so the point needs no inverse transform.
 * The rectangle test reuses the triangle one.
 */
#include "lmcode/source/projected_hit_test.h"

#include "lmcode/source/geometry.h"

namespace lm {

bool pointInProjectedTriangle(const Point& p, const MatrixSet& matrices, const Point& a, const Point& b,
                              const Point& c)
{
    return pointInTriangle(p, matrices.project(a), matrices.project(b), matrices.project(c));
}

bool pointInProjectedRect(const Point& p, const MatrixSet& matrices, const Rect& rect)
{
    Point topLeft = rect.getTopLeft();
    Point topRight = rect.getTopRight();
    Point bottomRight = rect.getBottomRight();
    Point bottomLeft = rect.getBottomLeft();
    // The halves share the diagonal from top-left to bottom-right; the second is projected only
    // when the first misses.
    return pointInProjectedTriangle(p, matrices, topLeft, topRight, bottomRight) ||
           pointInProjectedTriangle(p, matrices, bottomRight, bottomLeft, topLeft);
}

}  // namespace lm
