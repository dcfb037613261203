#pragma once

namespace sprite {

// How an action's progress follows its time: linear, or easing in (slow
// start), out (slow end) or both (quadratic curves).
enum class TimingMode { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInEaseOut = 3 };

// The progress (0 to 1) at the time fraction f (0 to 1).
double timedProgress(TimingMode mode, double f);

}  // namespace sprite
