/*
 * Turns a line through points into a triangle strip of a given width. Each edge becomes a
 * StrokeSegment with two side lines, A and B, and addStrokeJoin links neighbouring segments by
 * appending points to the shared output. Strip order matters throughout: a triangle is made of
 * three consecutive points, so points can't be added or reordered on their own. strokeBand drives
 * the whole and adds the two ends or the closing join.
 */
#include "lmcode/source/stroke.h"

#include <cmath>

#include "lmcode/source/geometry.h"

namespace lm {

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr int kRoundJoinPoints = 10;

Point midpoint(const Point& a, const Point& b)
{
    return (a + b) * 0.5f;
}

// The meeting points of the two edges' side lines. Lines that are parallel
// (a straight continuation) meet nowhere: both sides then join at the end of
// the first edge.
void joinPoints(const StrokeSegment& s1, const StrokeSegment& s2, float angle, Point& jA, Point& jB)
{
    if (std::fabs(angle) < 1e-6f) {
        jA = s1.endA;
        jB = s2.endB;
        return;
    }
    Point unused;
    jA = s1.endA;
    // The second line runs backwards, from the next edge's end towards its start, so both
    // directions point at the corner. jA is preset and keeps that value if no intersection is
    // written.
    lineIntersection(s1.startA, s1.endA - s1.startA, s2.endA, s2.startA - s2.endA, jA, unused);
    jB = s1.endB;
    lineIntersection(s1.startB, s1.endB - s1.startB, s2.endB, s2.startB - s2.endB, jB, unused);
}

// Ten points on the circle of radius r around c, from `from` to `to`.
std::vector<Point> arcPoints(const Point& c, float r, const Point& from, const Point& to)
{
    const float theta0 = std::atan2(from.y - c.y, from.x - c.x);
    const float delta = angleBetweenSegments(from, c, to);
    std::vector<Point> arc;
    for (int k = 0; k < kRoundJoinPoints; ++k) {
        // Dividing by one less than the point count makes the last point land on the full angle: a
        // delta of 90 degrees gives steps of 10, from 0 to 90.
        const float theta = theta0 + float(k) * delta / float(kRoundJoinPoints - 1);
        arc.push_back(c + Point(r * std::cos(theta), r * std::sin(theta), 0));
    }
    return arc;
}

}  // namespace

// Side A lies a quarter turn counter-clockwise from the edge's direction, with y counted upwards,
// and side B opposite. For an edge from (0,0) to (10,0) of width 4, centre placement puts A at y =
// 2 and B at y = -2; inside placement puts A at y = 4 and leaves B on the edge. An unknown code
// leaves both sides on the edge.
StrokeSegment::StrokeSegment(const Point& start, const Point& end, float width, int placementCode)
    : placement(placementCode)
{
    const float a = float(std::atan2(double(end.y) - start.y, double(end.x) - start.x));
    float wA = 0, wB = 0;
    switch (placement) {
    case LM_STROKE_PLACE_INSIDE:
        wA = width;
        break;
    case LM_STROKE_PLACE_OUTSIDE:
        wB = width;
        break;
    case LM_STROKE_PLACE_CENTER:
        wA = width / 2;
        wB = width / 2;
        break;
    default:
        break;
    }
    const Point offA = Point(std::cos(a + kHalfPi), std::sin(a + kHalfPi), 0) * wA;
    const Point offB = Point(std::cos(a - kHalfPi), std::sin(a - kHalfPi), 0) * wB;
    startA = start + offA;
    startB = start + offB;
    endA = end + offA;
    endB = end + offB;
}

float strokeTurnAngle(const StrokeSegment& s1, const StrokeSegment& s2)
{
    Point r0, r1, r2;
    switch (s1.placement) {
    case LM_STROKE_PLACE_INSIDE:
        r0 = s1.startA, r1 = s1.endA, r2 = s2.endA;
        break;
    case LM_STROKE_PLACE_OUTSIDE:
        r0 = s1.startB, r1 = s1.endB, r2 = s2.endB;
        break;
    case LM_STROKE_PLACE_CENTER:
        // With centre placement the midpoints of the two sides give back the original points of
        // the path.
        r0 = midpoint(s1.startA, s1.startB), r1 = midpoint(s1.endA, s1.endB), r2 = midpoint(s2.endA, s2.endB);
        break;
    default:
        break;
    }
    return angleBetweenSegments(r0, r1, r2);
}

void addStrokeJoin(std::vector<Point>& out, const StrokeSegment& s1, const StrokeSegment& s2, int join, float width)
{
    const float angle = strokeTurnAngle(s1, s2);
    // The sign of the turn tells which side is on the outer, open part of the corner. That side is
    // filled by the join, while the other uses the one point where its side lines meet.
    const bool aOutside = angle > 0;
    Point jA, jB;
    joinPoints(s1, s2, angle, jA, jB);
    const Point c = midpoint(s1.endA, s1.endB);
    const float r = width / 2;
    switch (join) {
    case LM_STROKE_JOIN_MITER:
        if (aOutside) {
            out.insert(out.end(), {jA, jB});
        } else {
            out.insert(out.end(), {jB, jA});
        }
        break;
    case LM_STROKE_JOIN_BEVEL:
        if (aOutside) {
            // Repeating jB makes the strip pivot on the inner corner while the outer side goes
            // straight from one edge's end to the next one's start.
            out.insert(out.end(), {s1.endA, jB, s2.startA, jB});
        } else {
            out.insert(out.end(), {jA, s1.endB, jA, s2.startB});
        }
        break;
    case LM_STROKE_JOIN_ROUND:
        if (aOutside) {
            out.insert(out.end(), {s1.endA, jB});
            for (const Point& p : arcPoints(c, r, s1.endA, s2.startA)) {
                // Alternating with the centre c fans the arc out within the strip. A round join
                // adds 24 points in all: 2 before the arc, 20 for it and 2 after.
                out.insert(out.end(), {p, c});
            }
            out.insert(out.end(), {s2.startA, jB});
        } else {
            out.insert(out.end(), {jA, s1.endB});
            for (const Point& p : arcPoints(c, r, s1.endB, s2.startB)) {
                out.insert(out.end(), {c, p});
            }
            out.insert(out.end(), {jA, s2.startB});
        }
        break;
    default:
        break;
    }
}

std::vector<Point> strokeBand(const std::vector<Point>& points, bool closed, float width, int placement, int join)
{
    std::vector<Point> band;
    if (points.size() < 2) {
        return band;
    }
    std::vector<StrokeSegment> segments;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        segments.emplace_back(points[i], points[i + 1], width, placement);
    }
    if (closed) {
        segments.emplace_back(points.back(), points.front(), width, placement);
        // A closed band starts with the join between the last and first edge and repeats it at the
        // end, so the strip meets itself. A closed triangle has 3 edges and 4 joins, which makes 8
        // points with miter joins.
        addStrokeJoin(band, segments.back(), segments.front(), join, width);
    } else {
        // An open band starts and ends with the plain side points of its outer edges: 3 points
        // joined by miter give 2 + 2 + 2 = 6 strip points.
        band.insert(band.end(), {segments.front().startB, segments.front().startA});
    }
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        addStrokeJoin(band, segments[i], segments[i + 1], join, width);
    }
    if (closed) {
        addStrokeJoin(band, segments.back(), segments.front(), join, width);
    } else {
        band.insert(band.end(), {segments.back().endB, segments.back().endA});
    }
    return band;
}

}  // namespace lm
