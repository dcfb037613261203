/*
 * Mouse events become a single touch: press starts it, move updates it, and release or cancelAll
 * ends it. `down_` holds the gesture, and without it the later calls do nothing. State is changed
 * before the handler runs, so a handler that calls back in finds the new state.
 */
#include "platform/glview/mouse_touches.h"

#include <algorithm>

namespace glview {

namespace {

// The identity of the mouse's one touch, the same from press to release.
const void* mouseHandle()
{
    // The address is the identity; the value is never read.
    static const char token = 0;
    return &token;
}

}  // namespace

Touch MouseTouches::touchAt(int pixelX, int pixelY) const
{
    return {mouseHandle(), float(pixelX) / scale_, float(pixelY) / scale_, down_ ? down_->tapCount : 1};
}

void MouseTouches::press(int button, int pixelX, int pixelY, int clicks, const TouchHandler& handler)
{
    if (down_) {
        return;
    }
    lastX_ = pixelX;
    lastY_ = pixelY;
    // A click count of 0 or less still counts as one tap.
    down_ = Finger{button, std::max(clicks, 1)};
    if (handler) {
        handler(TouchPhase::began, {touchAt(pixelX, pixelY)});
    }
}

void MouseTouches::move(int pixelX, int pixelY, const TouchHandler& handler)
{
    if (!down_ || (pixelX == lastX_ && pixelY == lastY_)) {
        return;
    }
    lastX_ = pixelX;
    lastY_ = pixelY;
    if (handler) {
        handler(TouchPhase::moved, {touchAt(pixelX, pixelY)});
    }
}

void MouseTouches::release(int button, int pixelX, int pixelY, const TouchHandler& handler)
{
    if (!down_ || down_->button != button) {
        return;
    }
    lastX_ = pixelX;
    lastY_ = pixelY;
    // Built before `down_` is reset, as touchAt would otherwise report a double click's tap count
    // as 1.
    const Touch touch = touchAt(pixelX, pixelY);
    down_.reset();
    if (handler) {
        handler(TouchPhase::ended, {touch});
    }
}

void MouseTouches::cancelAll(const TouchHandler& handler)
{
    if (!down_) {
        return;
    }
    const Touch touch = touchAt(lastX_, lastY_);
    down_.reset();
    if (handler) {
        handler(TouchPhase::cancelled, {touch});
    }
}

}  // namespace glview
