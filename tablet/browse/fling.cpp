/*
 * Turns the last drag step into a signed extra distance that grows linearly above a threshold up
 * to a cap.
 */
#include "tablet/browse/fling.h"

#include <algorithm>
#include <cmath>

#include "tablet/data/globals.h"

namespace OVL::Browse {

float flingDistance(float v, float maxMove, float cap)
{
    const float speed = std::fabs(v);
    if (speed <= flingMinimum) return 0.0f;
    // With a minimum of 10, a step of -35, maxMove 60 and cap 1000 give -500.
    const float distance = std::clamp((speed - flingMinimum) / (maxMove - flingMinimum) * cap, 0.0f, cap);
    return v < 0 ? -distance : distance;
}

}  // namespace OVL::Browse
