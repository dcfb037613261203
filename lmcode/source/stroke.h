#pragma once

#include <vector>

#include "lmcode/source/point.h"

namespace lm {

// Where the band of an outline lies relative to its edges. Side A is the
// right-hand side of an edge's direction as seen on screen (y grows
// downward): the inside of a clockwise outline.
enum StrokePlacement : int {
    LM_STROKE_PLACE_INSIDE = 0,
    LM_STROKE_PLACE_OUTSIDE = 1,
    LM_STROKE_PLACE_CENTER = 2,
};

// How two edges meet at a corner.
enum StrokeJoin : int {
    LM_STROKE_JOIN_MITER = 0,
    LM_STROKE_JOIN_BEVEL = 1,
    LM_STROKE_JOIN_ROUND = 2,
};

// One edge extruded into a quadrilateral by the band's width.
struct StrokeSegment {
    StrokeSegment(const Point& start, const Point& end, float width, int placement);

    Point startA;
    Point startB;
    Point endA;
    Point endB;
    int placement;
};

// The turn from s1 into s2 (s2 starts where s1 ends) in (−π, π], measured on
// the reference line of s1's placement; positive when side A is outside.
float strokeTurnAngle(const StrokeSegment& s1, const StrokeSegment& s2);

// Appends the corner points of s1 into s2 for the join code.
void addStrokeJoin(std::vector<Point>& out, const StrokeSegment& s1, const StrokeSegment& s2, int join, float width);

// The band around the outline as one triangle strip: closed outlines get a
// corner at every point and return to the first; open ones end flat.
std::vector<Point> strokeBand(const std::vector<Point>& points, bool closed, float width, int placement, int join);

}  // namespace lm
