#pragma once

#include "lmcode/source/easing.h"
#include "lmcode/source/tween.h"

namespace OVL {

// Runs a tween from a value to another over `duration` seconds after
// `delay`, with the quadratic ease-out the tablet's start-up animates with.
template <typename T>
lm::Tween<T>& startTween(lm::Tween<T>& tween, const T& from, const T& to, float duration, float delay = 0.0f)
{
    tween.reset();
    tween.startValue = from;
    tween.endValue = to;
    tween.setTweenFunction(lm::quadOutFunc).setDuration(duration).setDelay(delay);
    tween.start();
    return tween;
}

}  // namespace OVL
