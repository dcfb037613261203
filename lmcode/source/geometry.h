#pragma once

#include "lmcode/source/point.h"

namespace lm {

// Closest points of two 3D lines, each a point and a direction. Parallel
// lines answer false and leave the outputs alone; otherwise the outputs get
// the closest points and the answer is whether they coincide.
bool lineIntersection(const Point& p1, const Point& d1, const Point& p2, const Point& d2, Point& out1, Point& out2);

// Signed angle in radians (−π to π) from vertex→a to vertex→b, in the x-y plane.
float angleBetweenSegments(const Point& a, const Point& vertex, const Point& b);

// Whether p lies in the triangle abc (x and y only), for either winding;
// points on an edge or a corner are inside. A triangle without area (its
// corners on one point or one line) contains nothing.
bool pointInTriangle(const Point& p, const Point& a, const Point& b, const Point& c);

}  // namespace lm
