#pragma once

#include "platform/ui/geometry.h"

namespace ui {

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Where content of `size` is drawn inside `bounds`.
Rect contentRect(ContentMode mode, Size size, const Rect& bounds);

}  // namespace ui
