#include "lmcode/source/object_modifier.h"

namespace lm {

int currentCameraType = 0;

}  // namespace lm
