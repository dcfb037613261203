#pragma once

#include <array>
#include <optional>

namespace ui {

// Points in a view's or layer's coordinate space: x to the right, y down.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    static constexpr Rect make(double x, double y, double w, double h) { return {{x, y}, {w, h}}; }
    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    Point center() const { return {midX(), midY()}; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    // Half-open: the left and top edges are inside, the right and bottom ones not.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    Rect insetBy(double dx, double dy) const
    {
        return make(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy);
    }
    Rect offsetBy(double dx, double dy) const { return make(origin.x + dx, origin.y + dy, size.width, size.height); }
    // Empty (all zero) when the two do not overlap.
    Rect intersection(const Rect& other) const;
    Rect unionWith(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const EdgeInsets&) const = default;
    Rect inset(const Rect& r) const
    {
        return Rect::make(r.minX() + left, r.minY() + top, r.width() - left - right, r.height() - top - bottom);
    }
};

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive angles turn clockwise on screen (y points down).
    static AffineTransform rotation(double radians);

    // The map that applies *this first, then `then`.
    AffineTransform concat(const AffineTransform& then) const;
    std::optional<AffineTransform> inverted() const;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The bounding box of the mapped corners.
    Rect apply(const Rect& r) const;
    bool isIdentity() const { return *this == AffineTransform{}; }
    bool operator==(const AffineTransform&) const = default;
};

// A 4×4 transform of a layer, row-vector convention like the platform's:
// p' = p × M, translation in m[12], m[13], m[14].
struct Transform3D {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Transform3D identity() { return {}; }
    static Transform3D scale(double sx, double sy, double sz = 1);
    static Transform3D translation(double x, double y, double z = 0);
    static Transform3D rotationZ(double radians);
    static Transform3D fromAffine(const AffineTransform& t);

    // The transform that applies *this first, then `then`.
    Transform3D concat(const Transform3D& then) const;
    // The part that acts on the x-y plane (what a flat drawing can show).
    AffineTransform affine() const { return {m[0], m[1], m[4], m[5], m[12], m[13]}; }
    bool isIdentity() const { return *this == Transform3D{}; }
    double rotationAngleZ() const;
    // The same scale on each axis with the rotation about z replaced.
    Transform3D withRotationZ(double radians) const;
    bool operator==(const Transform3D&) const = default;
};

}  // namespace ui
