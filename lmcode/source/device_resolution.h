#pragma once

#include "lmcode/source/point.h"

namespace lm {

// The dots per inch the font code renders at: (72, 72, 0).
Point getDeviceResolution();

}  // namespace lm
