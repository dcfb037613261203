#include "platform/glview/mouse_touches.h"

#include <algorithm>

namespace glview {

namespace {

// A touch's identity: one fixed address per mouse button, so it stays the
// same from press to release whatever other buttons do.
const void* handleOfButton(int button)
{
    static const char tokens[8] = {};
    return &tokens[unsigned(button) % 8];
}

}  // namespace

Touch MouseTouches::touchOf(const Finger& finger, int pixelX, int pixelY) const
{
    return {handleOfButton(finger.button), float(pixelX) / scale_, float(pixelY) / scale_, finger.tapCount};
}

void MouseTouches::press(int button, int pixelX, int pixelY, int clicks, const TouchHandler& handler)
{
    lastX_ = pixelX;
    lastY_ = pixelY;
    auto found = std::find_if(down_.begin(), down_.end(), [button](const Finger& f) { return f.button == button; });
    if (found != down_.end()) {
        return;
    }
    down_.push_back({button, std::max(clicks, 1)});
    if (handler) {
        handler(TouchPhase::began, {touchOf(down_.back(), pixelX, pixelY)});
    }
}

void MouseTouches::move(int pixelX, int pixelY, const TouchHandler& handler)
{
    if (down_.empty() || (pixelX == lastX_ && pixelY == lastY_)) {
        return;
    }
    lastX_ = pixelX;
    lastY_ = pixelY;
    std::vector<Touch> touches;
    for (const Finger& finger : down_) {
        touches.push_back(touchOf(finger, pixelX, pixelY));
    }
    if (handler) {
        handler(TouchPhase::moved, touches);
    }
}

void MouseTouches::release(int button, int pixelX, int pixelY, const TouchHandler& handler)
{
    auto found = std::find_if(down_.begin(), down_.end(), [button](const Finger& f) { return f.button == button; });
    if (found == down_.end()) {
        return;
    }
    lastX_ = pixelX;
    lastY_ = pixelY;
    const Touch touch = touchOf(*found, pixelX, pixelY);
    if (handler) {
        handler(TouchPhase::ended, {touch});
    }
    down_.erase(found);
}

void MouseTouches::cancelAll(const TouchHandler& handler)
{
    if (down_.empty()) {
        return;
    }
    std::vector<Touch> touches;
    for (const Finger& finger : down_) {
        touches.push_back(touchOf(finger, lastX_, lastY_));
    }
    if (handler) {
        handler(TouchPhase::cancelled, touches);
    }
    down_.clear();
}

}  // namespace glview
