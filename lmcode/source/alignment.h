#pragma once

#include "lmcode/source/point.h"

namespace lm {

// Alignment codes shared by objects, text and texture fitting, row by row
// from the top-left corner.
enum Alignment : int {
    LM_ALIGN_NONE = 0,
    LM_ALIGN_TOP_LEFT = 1,
    LM_ALIGN_TOP_CENTER = 2,
    LM_ALIGN_TOP_RIGHT = 3,
    LM_ALIGN_CENTER_LEFT = 4,
    LM_ALIGN_CENTER_CENTER = 5,
    LM_ALIGN_CENTER_RIGHT = 6,
    LM_ALIGN_BOTTOM_LEFT = 7,
    LM_ALIGN_BOTTOM_CENTER = 8,
    LM_ALIGN_BOTTOM_RIGHT = 9,
};

// The offset of an alignment code within an extent, in texture-coordinate
// space (y grows upward, so "top" is the high y end), using extent − 1 as the
// far edge. Code 0 and unknown codes give (0, 0, 0).
Point alignmentOffset(const Point& extent, int alignment);

}  // namespace lm
