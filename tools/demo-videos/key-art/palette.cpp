/*
 * Turns hue, saturation and value into RGB, and the raw output of the random engine into the
 * numbers the scenes are built from.
 */
#include "tools/demo-videos/key-art/palette.h"

#include <cmath>

namespace key_art {

Colour hsv(double hue, double saturation, double value)
{
    // Two remainders bring any finite hue into range, negative ones too: -20 becomes 340 and 370
    // becomes 10.
    const double h = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
    const double c = value * saturation, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = value - c;
    const Colour table[] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    const Colour t = table[static_cast<int>(h) % 6];
    return {t.r + m, t.g + m, t.b + m};
}

Colour mix(Colour a, Colour b, double amount)
{
    return {a.r + (b.r - a.r) * amount, a.g + (b.g - a.g) * amount, a.b + (b.b - a.b) * amount};
}

Colour scaled(Colour c, double factor) { return {c.r * factor, c.g * factor, c.b * factor}; }

void setColour(cairo_t* cr, Colour c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

double Dice::uniform(double low, double high)
{
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd,
    // which gives a fraction from 0 to just below 1.
    return low + (high - low) * static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

int Dice::below(int count)
{
    // A count of 1 or less returns 0 without using up a number from the engine.
    return count <= 1 ? 0 : static_cast<int>(engine_() % static_cast<std::uint64_t>(count));
}

bool Dice::chance(double probability) { return uniform(0, 1) < probability; }

}  // namespace key_art
