#pragma once

#include "lmcode/source/color.h"

namespace lm {
class RectShape;
}

namespace demo {

// The colours both demo scenes share.
inline constexpr lm::Color kNight(0.08f, 0.10f, 0.18f, 1.0f);
inline constexpr lm::Color kPanel(0.16f, 0.22f, 0.38f, 1.0f);
inline constexpr lm::Color kGold(0.98f, 0.78f, 0.25f, 1.0f);
inline constexpr lm::Color kCoral(0.95f, 0.42f, 0.38f, 1.0f);
inline constexpr lm::Color kMint(0.40f, 0.85f, 0.70f, 1.0f);
inline constexpr lm::Color kSky(0.45f, 0.65f, 0.98f, 1.0f);

// A filled rectangle at (x, y).
lm::RectShape* panel(float x, float y, float w, float h, float radius, const lm::Color& fill);

}  // namespace demo
