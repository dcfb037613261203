#pragma once

#include <cmath>

namespace lm {

// Points and colours compare equal when every component differs by less
// than this.
inline constexpr float kComponentTolerance = 1e-6f;

inline bool nearlyEqual(float a, float b) { return std::fabs(a - b) < kComponentTolerance; }

}  // namespace lm
