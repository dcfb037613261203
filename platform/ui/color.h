#pragma once

#include <cstdint>

namespace ui {

// A colour as red, green, blue and alpha components from 0 to 1 (sRGB,
// not premultiplied). Colours are plain values: two are equal when every
// component is.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;

    static constexpr Color rgba(double r, double g, double b, double a = 1.0) { return {r, g, b, a}; }
    // A grey with the given white level.
    static constexpr Color white(double level, double a = 1.0) { return {level, level, level, a}; }
    // Components given from 0 to 255.
    static constexpr Color rgb255(int r, int g, int b, double a = 1.0)
    {
        return {r / 255.0, g / 255.0, b / 255.0, a};
    }
    // Six hexadecimal digits as a number: hex(0xFDB715).
    static constexpr Color hex(std::uint32_t rgb, double a = 1.0)
    {
        return rgb255(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                      static_cast<int>(rgb & 0xFF), a);
    }

    static constexpr Color black() { return white(0.0); }
    static constexpr Color whiteColor() { return white(1.0); }
    static constexpr Color clear() { return white(0.0, 0.0); }

    constexpr Color withAlpha(double a) const { return {red, green, blue, a}; }
    constexpr bool isClear() const { return alpha <= 0.0; }

    // Linear mix: t = 0 gives *this, t = 1 gives other.
    Color interpolated(const Color& other, double t) const;

    bool operator==(const Color&) const = default;
};

}  // namespace ui
