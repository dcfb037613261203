/*
 * Turns an alignment code and an extent into the offset of the matching corner, edge middle or
 * centre.
 */
#include "lmcode/source/alignment.h"

namespace lm {

Point alignmentOffset(const Point& extent, int alignment)
{
    // An extent of 101 by 51 gives w = 100 and h = 50, so top right is (100, 50) and the centre
    // (50, 25).
    float w = extent.x - 1.0f;
    float h = extent.y - 1.0f;
    switch (alignment) {
    case LM_ALIGN_TOP_LEFT: return {0.0f, h, 0.0f};
    case LM_ALIGN_TOP_CENTER: return {w / 2.0f, h, 0.0f};
    case LM_ALIGN_TOP_RIGHT: return {w, h, 0.0f};
    case LM_ALIGN_CENTER_LEFT: return {0.0f, h / 2.0f, 0.0f};
    case LM_ALIGN_CENTER_CENTER: return {w / 2.0f, h / 2.0f, 0.0f};
    case LM_ALIGN_CENTER_RIGHT: return {w, h / 2.0f, 0.0f};
    case LM_ALIGN_BOTTOM_LEFT: return {0.0f, 0.0f, 0.0f};
    case LM_ALIGN_BOTTOM_CENTER: return {w / 2.0f, 0.0f, 0.0f};
    case LM_ALIGN_BOTTOM_RIGHT: return {w, 0.0f, 0.0f};
    default: return {0.0f, 0.0f, 0.0f};
    }
}

}  // namespace lm
