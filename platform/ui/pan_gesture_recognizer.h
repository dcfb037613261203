#pragma once

#include <deque>

#include "platform/ui/gesture_recognizer.h"

namespace ui {

// Begins once the touches have moved kMinimumDistance points from where
// they touched down; then reports Changed on every move and Ended on lift.
// Translation counts from the touch-down point (or from the last
// setTranslation); velocity is in points per second over the last
// kVelocityWindow seconds of movement.
class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kMinimumDistance = 10;
    static constexpr double kVelocityWindow = 0.1;

    std::size_t minimumNumberOfTouches = 1;
    std::size_t maximumNumberOfTouches = 10;

    Point translationIn(const View* view) const;
    void setTranslation(Point translation, const View* view);
    Point velocityIn(const View* view) const;

protected:
    void touchesBegan(const TouchEvent& event) override;
    void touchesMoved(const TouchEvent& event) override;
    void touchesEnded(const TouchEvent& event) override;
    void resetGesture() override;

private:
    struct Sample {
        double time;
        Point location;
    };
    Point windowVectorIn(const View* view, Point from, Point to) const;

    Point start_;
    Point current_;
    Point base_;
    std::deque<Sample> samples_;
};

}  // namespace ui
