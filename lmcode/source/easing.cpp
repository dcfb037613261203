/*
 * Computes eased values between a start and an end. The timed functions each hand a curve to
 * ease(), which supplies the elapsed fraction, the total change and the start, and reports when
 * the duration has passed. goToFunc works without time and takes its state from the value already
 * in the output.
 */
#include "lmcode/source/easing.h"

#include <cmath>

namespace lm {

namespace {

// The shared framing of the timed functions: `shape` maps u to the value.
template <typename Shape>
bool ease(float* out, float start, float end, float time, float begin, float duration, Shape shape) {
    // With a duration of 0 the fraction is infinite or NaN while the result is already true for
    // any time from begin on, so the caller must not keep the written value.
    const float t = time - begin;
    const float u = t / duration;
    *out = shape(u, end - start, start);
    return duration <= t;
}

}  // namespace

bool linearFunc(float* out, float start, float end, float time, float begin, float, float duration, float,
                float) {
    return ease(out, start, end, time, begin, duration, [](float u, float d, float s) { return s + d * u; });
}

bool quadOutFunc(float* out, float start, float end, float time, float begin, float, float duration, float,
                 float) {
    // From 0 to 10 at u = 0.5 this gives 7.5.
    return ease(out, start, end, time, begin, duration,
                [](float u, float d, float s) { return s - d * u * (u - 2.0f); });
}

bool quadInOutFunc(float* out, float start, float end, float time, float begin, float, float duration, float,
                   float) {
    return ease(out, start, end, time, begin, duration, [](float u, float d, float s) {
        const float v = 2.0f * u;
        // Two parabolas meet at the midpoint, where both give half the change. From 0 to 10, u =
        // 0.25 gives 1.25 and u = 0.75 gives 8.75.
        if (v < 1.0f) {
            return s + d / 2.0f * v * v;
        }
        return s - d / 2.0f * ((v - 1.0f) * (v - 3.0f) - 1.0f);
    });
}

bool quartOutFunc(float* out, float start, float end, float time, float begin, float, float duration, float,
                  float) {
    return ease(out, start, end, time, begin, duration, [](float u, float d, float s) {
        const float w = u - 1.0f;
        // The even power is never negative, hence the minus; the odd power in quintOutFunc keeps
        // the sign of w and is added.
        return s - d * (w * w * w * w - 1.0f);
    });
}

bool quintOutFunc(float* out, float start, float end, float time, float begin, float, float duration, float,
                  float) {
    return ease(out, start, end, time, begin, duration, [](float u, float d, float s) {
        const float w = u - 1.0f;
        return s + d * (w * w * w * w * w + 1.0f);
    });
}

bool backInFunc(float* out, float start, float end, float time, float begin, float, float duration,
                float param1, float) {
    // Negative while u is below param1 / (param1 + 1), so the value first backs away from the end:
    // param1 = 2 and u = 0.5 give -1.25 on the way from 0 to 10.
    return ease(out, start, end, time, begin, duration,
                [param1](float u, float d, float s) { return s + d * u * u * ((param1 + 1.0f) * u - param1); });
}

bool backOutFunc(float* out, float start, float end, float time, float begin, float, float duration,
                 float param1, float) {
    return ease(out, start, end, time, begin, duration, [param1](float u, float d, float s) {
        const float w = u - 1.0f;
        // The mirror image of backInFunc: the same numbers give 11.25, past the end, before it
        // settles.
        return s + d * (w * w * ((param1 + 1.0f) * w + param1) + 1.0f);
    });
}

// Progress depends on the number of calls. With param1 = 0.75 and end 10, a value of 0 becomes
// 2.5, then 4.375. The comparison is strict, so a param2 of 0 never ends it.
bool goToFunc(float* out, float, float end, float, float, float, float, float param1, float param2) {
    *out = param1 * *out + (1.0f - param1) * end;
    return std::fabs(*out - end) < param2;
}

}  // namespace lm
