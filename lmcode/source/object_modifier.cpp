/*
 * Defines the shared camera type and the base modifier's "cannot tell" answer about draw state.
 */
#include "lmcode/source/object_modifier.h"

namespace lm {

int currentCameraType = 0;

bool ObjectModifier::addDrawState(DrawState&) const { return false; }

}  // namespace lm
