#pragma once

#include <iosfwd>
#include <string>

#include "lmcode/source/point.h"

namespace lm {

// An RGBA colour, components nominally 0 to 1 (values outside are kept).
// The default is transparent black. Equality allows 1e-6 per component.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float cr, float cg, float cb, float ca) : r(cr), g(cg), b(cb), a(ca) {}
    // The other colour with its alpha multiplied by alphaFactor.
    Color(const Color& other, float alphaFactor) : r(other.r), g(other.g), b(other.b), a(other.a * alphaFactor) {}
    constexpr Color(const Color&) = default;
    Color& operator=(const Color&) = default;

    void set(float cr, float cg, float cb, float ca);
    void set(const Color& other);
    // Components on the 0 to 255 scale.
    void set255(float cr, float cg, float cb, float ca);
    // Reads "#RRGGBB", "#RRGGBBAA", "rgb(r,g,b)" or "rgba(r,g,b,a)" (0 to 255,
    // integers or decimals). Anything else gives transparent black and false.
    bool set(const std::string& text);

    // "rgba(r,g,b,a)" on the 0 to 255 scale with six decimals; set() reads it back.
    std::string toString() const;

    // (hue as a fraction of a turn, saturation, value).
    Point getHSV() const;
    // Colour of (hue, saturation, value) with alpha 1.
    void fromHSV(const Point& hsv);

    static const Color white;
    static const Color black;
    static const Color lightGrey;
    static const Color grey;
    static const Color darkGrey;
    static const Color red;
    static const Color yellow;
    static const Color orange;
    static const Color blue;
    static const Color green;
    static const Color cyan;
    static const Color magenta;
    static const Color transparent;
};

// Constant-initialised, so static objects of other units may use them.
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::lightGrey{0.75f, 0.75f, 0.75f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::darkGrey{0.25f, 0.25f, 0.25f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::orange{1.0f, 0.5f, 0.2f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::transparent{0.0f, 0.0f, 0.0f, 0.0f};

bool operator==(const Color& a, const Color& b);
std::ostream& operator<<(std::ostream& out, const Color& c);

// RGB to HSV of the colour components; alpha plays no part, so a translucent
// colour has the hue, saturation and value of its opaque form.
Point rgb2hsv(float r, float g, float b);
// HSV to RGB with alpha 1. A hue outside [0, 1) goes round the circle,
// saturation and value are clamped to [0, 1]; values not finite count as 0.
Color hsv2rgb(float h, float s, float v);

}  // namespace lm
