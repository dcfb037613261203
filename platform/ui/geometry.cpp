/*
 * Combines rectangles and composes, inverts and applies flat and 4×4 maps, returning new values
 * and leaving the operands alone. Points act as row vectors, so a product reads from left to right
 * in the order its maps apply. The 4×4 rotation is built from the flat one, which keeps the
 * direction of angles the same in both.
 */
#include "platform/ui/geometry.h"

#include <algorithm>
#include <cmath>

namespace ui {

Rect Rect::intersection(const Rect& other) const
{
    const double x0 = std::max(minX(), other.minX());
    const double y0 = std::max(minY(), other.minY());
    const double x1 = std::min(maxX(), other.maxX());
    const double y1 = std::min(maxY(), other.maxY());
    // Rectangles that only touch do not overlap: 0 to 10 and 10 to 20 give x0 = x1 = 10.
    if (x1 <= x0 || y1 <= y0) return {};
    return make(x0, y0, x1 - x0, y1 - y0);
}

Rect Rect::unionWith(const Rect& other) const
{
    // An empty rectangle takes no part, otherwise a default one would stretch the union to the
    // origin.
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    const double x0 = std::min(minX(), other.minX());
    const double y0 = std::min(minY(), other.minY());
    return make(x0, y0, std::max(maxX(), other.maxX()) - x0, std::max(maxY(), other.maxY()) - y0);
}

AffineTransform AffineTransform::rotation(double radians)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const
{
    return {a * t.a + b * t.c,           a * t.b + b * t.d,           c * t.a + d * t.c,
            c * t.b + d * t.d,           tx * t.a + ty * t.c + t.tx,  tx * t.b + ty * t.d + t.ty};
}

std::optional<AffineTransform> AffineTransform::inverted() const
{
    const double det = a * d - b * c;
    // A map that flattens the plane has no inverse; scaling both axes by 1e-7 gives a determinant
    // of 1e-14 and is refused too.
    if (std::abs(det) < 1e-12) return std::nullopt;
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation goes back through the inverted linear part: doubling and then moving by 10
    // inverts to halving and then moving by -5.
    return AffineTransform{ia, ib, ic, id, -(tx * ia + ty * ic), -(tx * ib + ty * id)};
}

Rect AffineTransform::apply(const Rect& r) const
{
    const Point corners[] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                             apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
    // A turn can make any corner the outermost, so all four are compared.
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::make(x0, y0, x1 - x0, y1 - y0);
}

Transform3D Transform3D::scale(double sx, double sy, double sz)
{
    Transform3D t;
    t.m[0] = sx;
    t.m[5] = sy;
    t.m[10] = sz;
    return t;
}

Transform3D Transform3D::translation(double x, double y, double z)
{
    Transform3D t;
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return t;
}

Transform3D Transform3D::rotationZ(double radians) { return fromAffine(AffineTransform::rotation(radians)); }

Transform3D Transform3D::fromAffine(const AffineTransform& a)
{
    Transform3D t;
    t.m[0] = a.a;
    t.m[1] = a.b;
    t.m[4] = a.c;
    t.m[5] = a.d;
    t.m[12] = a.tx;
    t.m[13] = a.ty;
    return t;
}

Transform3D Transform3D::concat(const Transform3D& o) const
{
    Transform3D r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[row * 4 + k] * o.m[k * 4 + col];
            r.m[row * 4 + col] = sum;
        }
    }
    return r;
}

// The result lies between -π and π, read from where the x axis lands.
double Transform3D::rotationAngleZ() const { return std::atan2(m[1], m[0]); }

Transform3D Transform3D::withRotationZ(double radians) const
{
    const double sx = std::hypot(m[0], m[1]);
    const double sy = std::hypot(m[4], m[5]);
    // Scaling comes before the turn, so each row's length is its axis's scale whatever the old
    // angle: a scale of 2 turned by 90° has m[0] = 0 and m[1] = 2, length 2. The product has no
    // translation, so the old one is copied back unturned.
    Transform3D r = scale(sx, sy, m[10]).concat(rotationZ(radians));
    r.m[12] = m[12];
    r.m[13] = m[13];
    r.m[14] = m[14];
    return r;
}

}  // namespace ui
