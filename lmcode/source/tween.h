#pragma once

#include <functional>
#include <memory>
#include <string>

#include "lmcode/source/color.h"
#include "lmcode/source/dictionary.h"
#include "lmcode/source/easing.h"
#include "lmcode/source/point.h"

namespace lm {

class Object;

// Animates one value from a start to an end over a duration of clock time
// (getElapsedTime), through an easing function, optionally after a delay and
// repeated. update() steps it; the completion callback runs after every
// completed cycle, inside that update.
//
// The usual sequence: reset(); startValue = current; endValue = goal;
// setTweenFunction(...).setDuration(...).setDelay(...); start().
class TweenBase {
public:
    enum State { Idle = 0, Running = 1, Complete = 2 };
    // Bits of repeatType.
    enum RepeatBits { RepeatRestart = 1, RepeatBackAndForth = 2 };

    TweenBase() = default;
    virtual ~TweenBase() = default;
    TweenBase(const TweenBase&) = delete;
    TweenBase& operator=(const TweenBase&) = delete;

    TweenBase& setTweenFunction(TweenFunction function);
    TweenBase& setDuration(float seconds);
    TweenBase& setDelay(float seconds, bool everyRepeat = false);

    // Back to idle; the callback stays.
    void reset() { state = Idle; }
    // From idle or complete: runs again from startValue after the delay.
    void start();
    // A running tween goes idle, at its end value when jumpToEnd, and drops
    // its completion callback. A tween that is not running keeps it.
    void stop(bool jumpToEnd);
    // One step. The completion callback is the last thing it does, so the
    // callback may destroy the tween (and the object holding it).
    void update();
    bool isRunning() const { return state == Running; }

    // The callback becomes a call of object's messageHandler (message, a copy
    // of dictionary with "tween" = this tween, no sender). The object is held
    // by reference: once it is destroyed the notification is skipped. A null
    // object clears the callback.
    void setNotification(Object* object, const std::string& message, const Dictionary& dictionary = Dictionary());

    TweenFunction tweenFunction = goToFunc;
    int state = Idle;
    // Extra cycles after the first; negative repeats for ever.
    int repeatCount = 0;
    int repeatsDone = 0;
    int repeatType = 0;
    float totalTime = 0.0f;
    float lastTime = 0.0f;
    float beginTime = 0.0f;
    float endTime = 0.0f;
    float duration = 0.0f;
    float delay = 0.0f;
    // Approach factor of goToFunc, overshoot of the back functions.
    float param1 = 0.99f;
    // End tolerance of goToFunc.
    float param2 = 0.001f;
    bool delayEveryRepeat = false;
    std::function<void()> completionCallback;

protected:
    // Copies every setting, the state and the callback of other (not the target).
    void copySettingsFrom(const TweenBase& other);

private:
    virtual void applyStart() = 0;
    virtual void applyEnd() = 0;
    virtual void swapStartAndEnd() = 0;
    virtual void captureStart() = 0;
    virtual bool interpolate(float time, float begin, float end, float length, float p1, float p2) = 0;

    void restartTiming(float now);
};

// A tween of a float, an lm::Point (each of x, y, z eased; finished when all
// three are) or an lm::Color (eased in hue, saturation and value; the result
// has alpha 1).
template <typename T>
class Tween : public TweenBase {
public:
    // A tween of a value that someone else owns and keeps alive.
    explicit Tween(T* animated) : target(animated) {}
    // A tween that owns its value.
    explicit Tween(std::shared_ptr<T> owned) : target(owned.get()), holder_(std::move(owned)) {}

    // Settings, state, callback, start and end of other; the target stays.
    void copyFrom(const Tween& other) {
        copySettingsFrom(other);
        startValue = other.startValue;
        endValue = other.endValue;
    }

    T* target;
    T startValue{};
    T endValue{};

private:
    void applyStart() override { *target = startValue; }
    void applyEnd() override { *target = endValue; }
    void swapStartAndEnd() override { std::swap(startValue, endValue); }
    void captureStart() override { startValue = *target; }
    bool interpolate(float time, float begin, float end, float length, float p1, float p2) override;

    std::shared_ptr<T> holder_;
};

template <>
bool Tween<float>::interpolate(float time, float begin, float end, float length, float p1, float p2);
template <>
bool Tween<Point>::interpolate(float time, float begin, float end, float length, float p1, float p2);
template <>
bool Tween<Color>::interpolate(float time, float begin, float end, float length, float p1, float p2);

}  // namespace lm
