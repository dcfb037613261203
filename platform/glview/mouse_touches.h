#pragma once

#include <optional>

#include "platform/glview/touch.h"

namespace glview {

// Turns the mouse into one finger, as the framework window takes one touch
// at a time: a press begins the touch, motion with the button held moves it,
// the release of that button ends it. Other buttons pressed or released
// meanwhile change nothing. Window pixels become points by dividing by the
// screen scale.
class MouseTouches {
public:
    explicit MouseTouches(float scale) : scale_(scale > 0 ? scale : 1.0f) {}

    void press(int button, int pixelX, int pixelY, int clicks, const TouchHandler& handler);
    void move(int pixelX, int pixelY, const TouchHandler& handler);
    void release(int button, int pixelX, int pixelY, const TouchHandler& handler);
    // Cancels the touch when a button is down (the window lost the mouse).
    void cancelAll(const TouchHandler& handler);

private:
    struct Finger {
        int button;
        int tapCount;
    };
    Touch touchAt(int pixelX, int pixelY) const;

    float scale_;
    std::optional<Finger> down_;
    int lastX_ = 0;
    int lastY_ = 0;
};

}  // namespace glview
