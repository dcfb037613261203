#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/color.h"
#include "platform/ui/geometry.h"

namespace sprite {

// A particle emitter described in our own JSON, for example
//   {"texture": "QuickPicks_Spark", "birthRate": 14, "lifetime": 12,
//    "lifetimeRange": 6, "positionRange": [640, 1136], "speed": 9,
//    "speedRange": 6, "emissionAngle": 90, "emissionAngleRange": 360,
//    "scale": 0.3, "scaleRange": 0.1, "scaleSpeed": -0.01,
//    "alphaKeyframes": [[0, 0], [0.3, 0.9], [1, 0]],
//    "color": [1, 0.92, 0.7], "blend": "add", "seed": 7}
// Rates are per second, times in seconds, angles in degrees, a range is the
// full width of the spread around its value. Only "birthRate" and
// "lifetime" are required.
struct EmitterDescription {
    std::string texture;
    double birthRate = 0;
    double lifetime = 1;
    double lifetimeRange = 0;
    ui::Size positionRange;
    double speed = 0;
    double speedRange = 0;
    double emissionAngle = 0;
    double emissionAngleRange = 0;
    double scale = 1;
    double scaleRange = 0;
    double scaleSpeed = 0;
    // (fraction of the lifetime, opacity), fractions rising from 0 to 1.
    std::vector<std::pair<double, double>> alphaKeyframes{{0, 1}, {1, 1}};
    ui::Color color = ui::Color::rgba(1, 1, 1, 1);
    bool additive = false;
    unsigned long long seed = 1;

    // The description, or nothing with `error` saying what is wrong.
    static std::optional<EmitterDescription> fromJSON(std::string_view text, std::string* error = nullptr);
    // The opacity at a fraction of a particle's life.
    double alphaAt(double fraction) const;
};

}  // namespace sprite
