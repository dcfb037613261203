/*
 * Gives animations one way to read, write and blend layer properties, and maps a layer's bounds
 * into its superlayer's space. A key path and a variant value go through propertyValue and
 * setPropertyValue, while interpolate, addValues and subtractValues combine two such values. Plain
 * types are combined number by number; interpolating or subtracting transforms splits them into
 * translation, turn and scale first, because mixing raw matrix entries would shrink a layer as it
 * turns. When two values hold different types, the first comes back unchanged.
 */
#include "platform/ui/layer_properties.h"

#include <cmath>

namespace ui {
namespace {

// The parts of a transform that blending keeps. Shear, perspective and tilt about x or y have no
// field here, so they do not survive decompose and compose.
struct Decomposed {
    double tx, ty, tz, angle, sx, sy, sz;
};

// Reads the turn from where the x axis points, so sx is never negative. A matrix mirrored in x
// (m[0] = -1, m[5] = 1) comes out as a turn of π with sx = 1 and sy = -1, which compose turns back
// into the same matrix.
Decomposed decompose(const Transform3D& t)
{
    const double sx = std::hypot(t.m[0], t.m[1]);
    const double angle = std::atan2(t.m[1], t.m[0]);
    // The y axis after removing the rotation; a reflection shows as negative sy.
    const double c = std::cos(angle), s = std::sin(angle);
    const double sy = -s * t.m[4] + c * t.m[5];
    return {t.m[12], t.m[13], t.m[14], angle, sx, sy, t.m[10]};
}

Transform3D compose(const Decomposed& d)
{
    Transform3D r = Transform3D::scale(d.sx, d.sy, d.sz).concat(Transform3D::rotationZ(d.angle));
    r.m[12] = d.tx;
    r.m[13] = d.ty;
    r.m[14] = d.tz;
    return r;
}

// t is not clamped: from 10 to 20, a t of 1.5 gives 25, so a curve that overshoots carries the
// value past its end.
double mix(double a, double b, double t) { return a + (b - a) * t; }

template <class F>
AnimationValue componentwise(const AnimationValue& a, const AnimationValue& b, F op)
{
    return std::visit(
        [&](const auto& x) -> AnimationValue {
            using T = std::decay_t<decltype(x)>;
            const T* yp = std::get_if<T>(&b);
            if (!yp) return x;
            const T& y = *yp;
            if constexpr (std::is_same_v<T, double>) {
                return op(x, y);
            } else if constexpr (std::is_same_v<T, Point>) {
                return Point{op(x.x, y.x), op(x.y, y.y)};
            } else if constexpr (std::is_same_v<T, Size>) {
                return Size{op(x.width, y.width), op(x.height, y.height)};
            } else if constexpr (std::is_same_v<T, Rect>) {
                return Rect::make(op(x.origin.x, y.origin.x), op(x.origin.y, y.origin.y), op(x.size.width, y.size.width),
                                  op(x.size.height, y.size.height));
            } else if constexpr (std::is_same_v<T, Color>) {
                return Color{op(x.red, y.red), op(x.green, y.green), op(x.blue, y.blue), op(x.alpha, y.alpha)};
            } else {
                return x;
            }
        },
        a);
}

}  // namespace

AffineTransform LayerProperties::toSuperlayer(const LayerProperties* superlayer) const
{
    // The anchor is a fraction of the bounds, and the position is where it lands. With bounds (0,
    // 0, 100, 40), anchor (0.5, 0.5), position (200, 100) and no transform, the anchor is (50, 20)
    // and the bounds' origin maps to (150, 80).
    const double ax = bounds.origin.x + anchorPoint.x * bounds.size.width;
    const double ay = bounds.origin.y + anchorPoint.y * bounds.size.height;
    Transform3D m = Transform3D::translation(-ax, -ay).concat(transform).concat(Transform3D::translation(position.x, position.y));
    // This transform acts about the superlayer's own anchor, in the space the product has reached
    // by now, so it has to come last.
    if (superlayer && !superlayer->sublayerTransform.isIdentity()) {
        const Rect& sb = superlayer->bounds;
        const double sx = sb.origin.x + superlayer->anchorPoint.x * sb.size.width;
        const double sy = sb.origin.y + superlayer->anchorPoint.y * sb.size.height;
        m = m.concat(Transform3D::translation(-sx, -sy))
                .concat(superlayer->sublayerTransform)
                .concat(Transform3D::translation(sx, sy));
    }
    const auto& e = m.m;
    if (e[3] == 0 && e[7] == 0 && e[15] == 1) return m.affine();
    // p' = (X / W, Y / W); take its derivative at the anchor point.
    const double X = ax * e[0] + ay * e[4] + e[12];
    const double Y = ax * e[1] + ay * e[5] + e[13];
    const double W = ax * e[3] + ay * e[7] + e[15];
    // Near zero the divisions below would blow up, so the perspective is dropped.
    if (std::abs(W) < 1e-9) return m.affine();
    // The quotient rule for X / W and Y / W. With e[0] = 1, e[3] = e[7] = 0 and W = 0.5 it gives a
    // = 2: the layer is drawn twice as wide.
    const double a = (e[0] * W - X * e[3]) / (W * W);
    const double b = (e[1] * W - Y * e[3]) / (W * W);
    const double c = (e[4] * W - X * e[7]) / (W * W);
    const double d = (e[5] * W - Y * e[7]) / (W * W);
    return {a, b, c, d, X / W - (a * ax + c * ay), Y / W - (b * ax + d * ay)};
}

Rect LayerProperties::frame() const { return toSuperlayer().apply(bounds); }

std::optional<AnimationValue> propertyValue(const LayerProperties& p, std::string_view key)
{
    if (key == "position") return p.position;
    if (key == "position.x") return p.position.x;
    if (key == "position.y") return p.position.y;
    if (key == "bounds") return p.bounds;
    if (key == "bounds.size") return p.bounds.size;
    if (key == "bounds.origin") return p.bounds.origin;
    if (key == "transform") return p.transform;
    if (key == "transform.rotation.z" || key == "transform.rotation") return p.transform.rotationAngleZ();
    // Only the x axis is measured, though writing this key sets all three scales.
    if (key == "transform.scale") return std::hypot(p.transform.m[0], p.transform.m[1]);
    if (key == "opacity") return p.opacity;
    if (key == "backgroundColor") return p.backgroundColor.value_or(Color::clear());
    if (key == "anchorPoint") return p.anchorPoint;
    if (key == "cornerRadius") return p.cornerRadius;
    return std::nullopt;
}

// Returns false and leaves the properties alone when the key is unknown or the value has the wrong
// type for it, such as a Point for "position.x".
bool setPropertyValue(LayerProperties& p, std::string_view key, const AnimationValue& v)
{
    const double* d = std::get_if<double>(&v);
    const Point* pt = std::get_if<Point>(&v);
    if (key == "position" && pt) p.position = *pt;
    else if (key == "position.x" && d) p.position.x = *d;
    else if (key == "position.y" && d) p.position.y = *d;
    else if (key == "bounds" && std::holds_alternative<Rect>(v)) p.bounds = std::get<Rect>(v);
    else if (key == "bounds.size" && std::holds_alternative<Size>(v)) p.bounds.size = std::get<Size>(v);
    else if (key == "bounds.origin" && pt) p.bounds.origin = *pt;
    else if (key == "transform" && std::holds_alternative<Transform3D>(v)) p.transform = std::get<Transform3D>(v);
    else if ((key == "transform.rotation.z" || key == "transform.rotation") && d) p.transform = p.transform.withRotationZ(*d);
    else if (key == "transform.scale" && d) {
        auto parts = decompose(p.transform);
        parts.sx = parts.sy = parts.sz = *d;
        p.transform = compose(parts);
    } else if (key == "opacity" && d) p.opacity = *d;
    else if (key == "backgroundColor" && std::holds_alternative<Color>(v)) p.backgroundColor = std::get<Color>(v);
    else if (key == "anchorPoint" && pt) p.anchorPoint = *pt;
    else if (key == "cornerRadius" && d) p.cornerRadius = *d;
    else return false;
    return true;
}

AnimationValue interpolate(const AnimationValue& from, const AnimationValue& to, double t)
{
    if (const auto* a = std::get_if<Transform3D>(&from)) {
        const auto* b = std::get_if<Transform3D>(&to);
        if (!b) return from;
        // The angles lie between -π and π, so a turn of 3π/2 counts as -π/2 and runs the other
        // way.
        const Decomposed x = decompose(*a), y = decompose(*b);
        return compose({mix(x.tx, y.tx, t), mix(x.ty, y.ty, t), mix(x.tz, y.tz, t), mix(x.angle, y.angle, t),
                        mix(x.sx, y.sx, t), mix(x.sy, y.sy, t), mix(x.sz, y.sz, t)});
    }
    return componentwise(from, to, [t](double a, double b) { return mix(a, b, t); });
}

AnimationValue addValues(const AnimationValue& a, const AnimationValue& b)
{
    if (const auto* x = std::get_if<Transform3D>(&a)) {
        const auto* y = std::get_if<Transform3D>(&b);
        // b acts first, then a: if a moves by 10 and b scales by 2, x = 1 goes to 2 and then to
        // 12.
        return y ? AnimationValue(y->concat(*x)) : a;
    }
    return componentwise(a, b, [](double p, double q) { return p + q; });
}

AnimationValue subtractValues(const AnimationValue& a, const AnimationValue& b)
{
    if (const auto* x = std::get_if<Transform3D>(&a)) {
        const auto* y = std::get_if<Transform3D>(&b);
        if (!y) return a;
        const Decomposed p = decompose(*x), q = decompose(*y);
        // Scales are divided because concatenating multiplies them: 3 less 2 gives 1.5. A zero
        // divisor gives 1, no change of scale, instead of infinity.
        return compose({p.tx - q.tx, p.ty - q.ty, p.tz - q.tz, p.angle - q.angle, q.sx ? p.sx / q.sx : 1,
                        q.sy ? p.sy / q.sy : 1, q.sz ? p.sz / q.sz : 1});
    }
    return componentwise(a, b, [](double p, double q) { return p - q; });
}

}  // namespace ui
