#pragma once

#include <vector>

#include "platform/glview/touch.h"

namespace glview {

// Turns the mouse into one finger: a press begins a touch, motion with the
// button held moves it, the release ends it. Window pixels become points by
// dividing by the screen scale. Each button is a finger of its own.
class MouseTouches {
public:
    explicit MouseTouches(float scale) : scale_(scale > 0 ? scale : 1.0f) {}

    void press(int button, int pixelX, int pixelY, int clicks, const TouchHandler& handler);
    void move(int pixelX, int pixelY, const TouchHandler& handler);
    void release(int button, int pixelX, int pixelY, const TouchHandler& handler);
    // Cancels every finger that is down (the window lost the mouse).
    void cancelAll(const TouchHandler& handler);

private:
    struct Finger {
        int button;
        int tapCount;
    };
    Touch touchOf(const Finger& finger, int pixelX, int pixelY) const;

    float scale_;
    std::vector<Finger> down_;
    int lastX_ = 0;
    int lastY_ = 0;
};

}  // namespace glview
