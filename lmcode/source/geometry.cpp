#include "lmcode/source/geometry.h"

#include <cmath>

namespace lm {

namespace {

float determinant(const Point& r0, const Point& r1, const Point& r2)
{
    return r0.x * (r1.y * r2.z - r1.z * r2.y) - r0.y * (r1.x * r2.z - r1.z * r2.x) + r0.z * (r1.x * r2.y - r1.y * r2.x);
}

// Which side of the line q→r the point p lies on; 0 on the line.
float edge(const Point& p, const Point& q, const Point& r)
{
    return (q.y - r.y) * (p.x - q.x) - (q.x - r.x) * (p.y - q.y);
}

}  // namespace

bool lineIntersection(const Point& p1, const Point& d1, const Point& p2, const Point& d2, Point& out1, Point& out2)
{
    Point n = d1.getCross(d2);
    float s = n.getLengthSquared();
    if (std::fabs(s) < 1e-6f) return false;
    Point w = p2 - p1;
    float t1 = determinant(w, d2, n) / s;
    float t2 = determinant(w, d1, n) / s;
    out1 = p1 + d1 * t1;
    out2 = p2 + d2 * t2;
    return out1 == out2;
}

float angleBetweenSegments(const Point& a, const Point& vertex, const Point& b)
{
    Point u = a - vertex;
    Point v = b - vertex;
    return std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y);
}

bool pointInTriangle(const Point& p, const Point& a, const Point& b, const Point& c)
{
    float winding = (a.y - b.y) * (b.x - c.x) - (a.x - b.x) * (b.y - c.y);
    // A triangle without area (one point, or corners on one line) holds no
    // point: every edge value would be 0 and pass the tests below.
    if (winding == 0.0f) return false;
    float e1 = edge(p, a, b);
    float e2 = edge(p, b, c);
    float e3 = edge(p, c, a);
    if (winding > 0.0f) return !(e1 > 0.0f || e2 > 0.0f || e3 > 0.0f);
    return !(e1 < 0.0f || e2 < 0.0f || e3 < 0.0f);
}

}  // namespace lm
