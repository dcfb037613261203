/*
 * Turns the spread of two fingers into a scale, which is the base times the current distance over
 * the start distance. Setting the scale in mid-gesture makes it the new base and the present
 * distance the new start, so later moves multiply on from it.
 */
#include "platform/ui/pinch_gesture_recognizer.h"

#include <cmath>

namespace ui {

double PinchGestureRecognizer::distance() const
{
    // Needs two touches at least; the callers check the count first.
    const Point a = touches()[0]->locationInWindow;
    const Point b = touches()[1]->locationInWindow;
    return std::hypot(a.x - b.x, a.y - b.y);
}

void PinchGestureRecognizer::setScale(double scale)
{
    base_ = scale;
    if (touches().size() >= 2) startDistance_ = distance();
    scale_ = scale;
}

void PinchGestureRecognizer::touchesBegan(const TouchEvent& event)
{
    if (touches().size() == 2) {
        startDistance_ = distance();
        lastTime_ = event.timestamp;
    } else if (touches().size() > 2) {
        setState(isActive() ? GestureState::Ended : GestureState::Failed);
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchEvent& event)
{
    // Two touches at the same point leave a start distance of 0, which must not reach the division
    // below.
    if (touches().size() != 2 || startDistance_ <= 0) return;
    // With base 2 and a start of 100 points, fingers 150 apart give 2 * 150 / 100 = 3.
    const double next = base_ * distance() / startDistance_;
    const double dt = event.timestamp - lastTime_;
    velocity_ = dt > 0 ? (next - scale_) / dt : 0;
    scale_ = next;
    lastTime_ = event.timestamp;
    if (isActive()) setState(GestureState::Changed);
    else if (std::abs(scale_ - 1) >= kMinimumScaleChange) setState(GestureState::Began);
}

void PinchGestureRecognizer::touchesEnded(const TouchEvent&)
{
    setState(isActive() ? GestureState::Ended : GestureState::Failed);
}

void PinchGestureRecognizer::resetGesture()
{
    startDistance_ = 0;
    base_ = scale_ = 1;
    velocity_ = 0;
}

}  // namespace ui
