#pragma once

#include <cairo.h>

#include <cstdint>
#include <random>
#include <vector>

namespace key_art {

struct Colour {
    double r = 0, g = 0, b = 0;  // 0 to 1
};

// Hue in degrees, saturation and value from 0 to 1.
Colour hsv(double hue, double saturation, double value);
// The colour `amount` of the way from a to b.
Colour mix(Colour a, Colour b, double amount);
Colour scaled(Colour c, double factor);

void setColour(cairo_t* cr, Colour c, double alpha = 1.0);

// The scenes' deterministic random source. The engine's sequence is fixed by
// the standard; the numbers are made from it here, not by the library's
// distributions, whose results differ between library versions.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}

    // A number in [low, high).
    double uniform(double low, double high);
    // An integer in [0, count).
    int below(int count);
    bool chance(double probability);
    template <class T>
    const T& pick(const std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace key_art
