/*
 * Gives the same fixed value on every platform and device.
 */
#include "lmcode/source/device_resolution.h"

namespace lm {

Point getDeviceResolution() { return {72.0f, 72.0f, 0.0f}; }

}  // namespace lm
