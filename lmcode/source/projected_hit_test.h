#pragma once

#include "lmcode/source/matrix_set.h"
#include "lmcode/source/point.h"
#include "lmcode/source/rect.h"

namespace lm {

// Hit tests of a window point against shapes given in an object's local
// coordinates: the corners are projected to the window through the matrices
// the object's set captured at its last draw, then tested with
// pointInTriangle (edges count as inside).
bool pointInProjectedTriangle(const Point& p, const MatrixSet& matrices, const Point& a, const Point& b,
                              const Point& c);
// The rectangle as the triangles (top-left, top-right, bottom-right) and
// (bottom-right, bottom-left, top-left).
bool pointInProjectedRect(const Point& p, const MatrixSet& matrices, const Rect& rect);

}  // namespace lm
