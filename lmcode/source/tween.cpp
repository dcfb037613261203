/*
 * Steps a value along an easing curve by adding up clock time. start() lays out the first cycle as
 * a delay followed by the duration, and each update() adds the time since the previous step and
 * hands the total to interpolate(), whose true result ends the cycle. update() then completes the
 * tween or sets up another cycle through restartTiming(). The virtual hooks touch the value
 * itself, so the timing code here is shared by the float, Point and Color tweens.
 */
#include "lmcode/source/tween.h"

#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/object.h"
#include "lmcode/source/object_ref.h"

namespace lm {

TweenBase& TweenBase::setTweenFunction(TweenFunction function) {
    tweenFunction = function;
    return *this;
}

TweenBase& TweenBase::setDuration(float seconds) {
    duration = seconds;
    return *this;
}

TweenBase& TweenBase::setDelay(float seconds, bool everyRepeat) {
    delay = seconds;
    delayEveryRepeat = everyRepeat;
    return *this;
}

void TweenBase::start() {
    if (state == Running) {
        return;
    }
    // A call on a running tween changes nothing. With a delay of 0.5 and a duration of 2, the
    // easing spans 0.5 to 2.5 on totalTime, which counts from this call because lastTime is set to
    // now.
    repeatsDone = 0;
    state = Running;
    lastTime = getElapsedTime();
    totalTime = 0.0f;
    beginTime = delay;
    endTime = duration + delay;
}

void TweenBase::stop(bool jumpToEnd) {
    if (state != Running) {
        return;
    }
    state = Idle;
    if (jumpToEnd) {
        applyEnd();
    }
    // The callback is dropped without being run, even when the value jumped to its end.
    completionCallback = nullptr;
}

void TweenBase::restartTiming(float now) {
    state = Running;
    lastTime = now;
    totalTime = 0.0f;
    beginTime = delayEveryRepeat ? delay : 0.0f;
    endTime = duration + beginTime;
}

void TweenBase::update() {
    if (state != Running || tweenFunction == nullptr) {
        return;
    }
    const float now = getElapsedTime();
    totalTime += now - lastTime;
    lastTime = now;
    if (totalTime < beginTime) {
        // During the delay the start value follows the target, so easing sets out from whatever
        // the target holds when the delay ends.
        captureStart();
        return;
    }
    if (!interpolate(totalTime, beginTime, endTime, duration, param1, param2)) {
        return;
    }
    applyEnd();
    // With a repeatCount of 2, cyclesBefore is 0, 1 and then 2, so the third cycle is the last. A
    // repeatType of 0 completes after one cycle whatever the count.
    const int cyclesBefore = repeatsDone++;
    const bool done = repeatCount >= 0 && cyclesBefore >= repeatCount;
    if (!done && (repeatType & RepeatRestart) != 0) {
        applyStart();
        restartTiming(now);
    } else if (!done && (repeatType & RepeatBackAndForth) != 0) {
        applyEnd();
        swapStartAndEnd();
        restartTiming(now);
    } else {
        state = Complete;
    }
    // The state is already settled here, so a callback can call start() on a completed tween.
    if (completionCallback) {
        // A copy runs, so the callback may destroy this tween.
        const std::function<void()> callback = completionCallback;
        callback();
    }
}

void TweenBase::setNotification(Object* object, const std::string& message, const Dictionary& dictionary) {
    if (object == nullptr) {
        completionCallback = nullptr;
        return;
    }
    Dictionary payload = dictionary;
    payload.set("tween", static_cast<void*>(this));
    completionCallback = [receiver = ObjectRef(object), message, payload]() {
        if (Object* live = receiver.get()) {
            live->messageHandler(message, payload, nullptr);
        }
    };
}

void TweenBase::copySettingsFrom(const TweenBase& other) {
    tweenFunction = other.tweenFunction;
    // State and clock fields are copied too, so a copy of a running tween continues from the same
    // point in its cycle.
    state = other.state;
    repeatCount = other.repeatCount;
    repeatsDone = other.repeatsDone;
    repeatType = other.repeatType;
    totalTime = other.totalTime;
    lastTime = other.lastTime;
    beginTime = other.beginTime;
    endTime = other.endTime;
    duration = other.duration;
    delay = other.delay;
    param1 = other.param1;
    param2 = other.param2;
    delayEveryRepeat = other.delayEveryRepeat;
    completionCallback = other.completionCallback;
}

template <>
bool Tween<float>::interpolate(float time, float begin, float end, float length, float p1, float p2) {
    return tweenFunction(target, startValue, endValue, time, begin, end, length, p1, p2);
}

template <>
bool Tween<Point>::interpolate(float time, float begin, float end, float length, float p1, float p2) {
    // The results are stored before being combined, because a direct && would stop easing y and z
    // while x is unfinished.
    const bool x = tweenFunction(&target->x, startValue.x, endValue.x, time, begin, end, length, p1, p2);
    const bool y = tweenFunction(&target->y, startValue.y, endValue.y, time, begin, end, length, p1, p2);
    const bool z = tweenFunction(&target->z, startValue.z, endValue.z, time, begin, end, length, p1, p2);
    return x && y && z;
}

template <>
bool Tween<Color>::interpolate(float time, float begin, float end, float length, float p1, float p2) {
    const Point from = startValue.getHSV();
    const Point to = endValue.getHSV();
    Point current = target->getHSV();
    const bool h = tweenFunction(&current.x, from.x, to.x, time, begin, end, length, p1, p2);
    const bool s = tweenFunction(&current.y, from.y, to.y, time, begin, end, length, p1, p2);
    const bool v = tweenFunction(&current.z, from.z, to.z, time, begin, end, length, p1, p2);
    target->fromHSV(current);
    return h && s && v;
}

}  // namespace lm
