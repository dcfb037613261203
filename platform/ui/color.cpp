/*
 * Mixes each component as a + (b - a) * t without clamping t: 0.2 to 0.6 at t = 0.5 gives 0.4.
 */
#include "platform/ui/color.h"

namespace ui {

Color Color::interpolated(const Color& other, double t) const
{
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    return {mix(red, other.red), mix(green, other.green), mix(blue, other.blue), mix(alpha, other.alpha)};
}

}  // namespace ui
