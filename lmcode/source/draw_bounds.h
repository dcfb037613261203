#pragma once

namespace lm {

class Object;

// The debug outline of an object (its showBounds flag): a red stroked
// rectangle around its bounds and a red 5 × 5 square on its local origin,
// then a blue 5 × 5 square on its position point (−offset). The window
// installs it as the objects' bounds painter.
void drawObjectBounds(const Object& object);

}  // namespace lm
