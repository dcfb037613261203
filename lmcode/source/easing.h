#pragma once

namespace lm {

// An easing function writes the value at `time` through `out` and answers
// whether the ease is over (duration ≤ time − begin). With
// u = (time − begin) / duration and Δ = end − start; u is not clamped, so the
// last value written can lie past the end (the tween then writes the end
// itself). `endTime` is passed along but not used.
using EasingFunction = bool(float* out, float start, float end, float time, float begin, float endTime,
                           float duration, float param1, float param2);
using TweenFunction = EasingFunction*;

EasingFunction linearFunc;
EasingFunction quadOutFunc;
EasingFunction quadInOutFunc;
EasingFunction quartOutFunc;
EasingFunction quintOutFunc;
// param1 is the overshoot of the back functions.
EasingFunction backInFunc;
EasingFunction backOutFunc;
// Ignores the times: moves the current value (*out) by the share 1 − param1
// of the remaining distance to `end`; over once within param2 of it.
EasingFunction goToFunc;

}  // namespace lm
