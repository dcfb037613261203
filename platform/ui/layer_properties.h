#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image.h"

namespace ui {

// The value of an animatable property.
using AnimationValue = std::variant<double, Point, Size, Rect, Transform3D, Color>;

// The drawable state of a layer: the model values, or the presentation
// values with the running animations applied.
struct LayerProperties {
    Point position;
    Rect bounds;
    Point anchorPoint{0.5, 0.5};
    Transform3D transform;
    // Applied to the sublayers about this layer's anchor point (a
    // perspective, for instance).
    Transform3D sublayerTransform;
    double opacity = 1.0;
    std::optional<Color> backgroundColor;
    bool hidden = false;
    bool masksToBounds = false;
    double cornerRadius = 0;
    double borderWidth = 0;
    Color borderColor = Color::black();
    ImageRef contents;

    // The frame in the superlayer's space: the bounding box of the bounds
    // moved by position, anchor point and transform.
    Rect frame() const;
    // Maps a point of this layer's bounds space into the superlayer's space,
    // through the superlayer's sublayer transform when one is given. A
    // perspective is projected as the flat map that agrees with it at the
    // anchor point (exact while the layer is parallel to the screen).
    AffineTransform toSuperlayer(const LayerProperties* superlayer = nullptr) const;
};

// Reads and writes animatable properties by key path: "position",
// "position.x", "position.y", "bounds", "bounds.size", "bounds.origin",
// "transform", "transform.rotation.z" (also "transform.rotation"),
// "transform.scale", "opacity", "backgroundColor", "anchorPoint", "cornerRadius".
std::optional<AnimationValue> propertyValue(const LayerProperties& properties, std::string_view keyPath);
bool setPropertyValue(LayerProperties& properties, std::string_view keyPath, const AnimationValue& value);

// Linear interpolation; transforms are interpolated by their translation,
// rotation about z and scale, so a turn stays a turn.
AnimationValue interpolate(const AnimationValue& from, const AnimationValue& to, double t);
// Component sums (for "by" and cumulative animations); transforms concatenate.
AnimationValue addValues(const AnimationValue& a, const AnimationValue& b);
AnimationValue subtractValues(const AnimationValue& a, const AnimationValue& b);

}  // namespace ui
