#pragma once

#include "platform/ui/gesture_recognizer.h"

namespace ui {

enum SwipeDirection : unsigned {
    SwipeRight = 1 << 0,
    SwipeLeft = 1 << 1,
    SwipeUp = 1 << 2,
    SwipeDown = 1 << 3,
};

// Recognizes a quick stroke: kMinimumDistance points along one of the
// allowed directions (the other axis under half of it) within kMaximumDuration.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kMinimumDistance = 50;
    static constexpr double kMaximumDuration = 0.5;

    explicit SwipeGestureRecognizer(unsigned direction = SwipeRight) : direction(direction) {}
    unsigned direction;

protected:
    void touchesBegan(const TouchEvent& event) override;
    void touchesMoved(const TouchEvent& event) override;
    void touchesEnded(const TouchEvent& event) override;

private:
    Point start_;
    double startTime_ = 0;
};

}  // namespace ui
