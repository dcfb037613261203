/*
 * Counts taps as touches come and go, ending the gesture when enough have lifted. One timer
 * callback serves both limits: how long a finger may rest, and how long the pause before the next
 * tap may be.
 */
#include "platform/ui/tap_gesture_recognizer.h"

#include <cmath>

#include "platform/ui/control.h"

namespace ui {

void TapGestureRecognizer::failAfter(double seconds)
{
    startTimer(seconds, [this] {
        // A gesture that has already left Possible keeps its outcome.
        if (state() == GestureState::Possible) setState(GestureState::Failed);
    });
}

void TapGestureRecognizer::touchesBegan(const TouchEvent& event)
{
    // As on the platform, a tap on a control belongs to the control, not to
    // a tap recognizer of one of its superviews.
    auto hit = event.touches.front()->view.lock();
    // A recognizer attached to the control itself still works.
    if (dynamic_cast<Control*>(hit.get()) && hit != view()) {
        setState(GestureState::Failed);
        return;
    }
    if (touches().size() > 1) {
        setState(GestureState::Failed);
        return;
    }
    // Window coordinates keep a view that moves under the finger from counting as finger movement.
    start_ = event.touches.front()->locationInWindow;
    failAfter(kMaximumTapDuration);
}

void TapGestureRecognizer::touchesMoved(const TouchEvent& event)
{
    const Point p = event.touches.front()->locationInWindow;
    if (std::hypot(p.x - start_.x, p.y - start_.y) > kAllowableMovement) {
        cancelTimer();
        setState(GestureState::Failed);
    }
}

void TapGestureRecognizer::touchesEnded(const TouchEvent&)
{
    ++taps_;
    if (taps_ >= numberOfTapsRequired) {
        cancelTimer();
        setState(GestureState::Ended);
    } else {
        failAfter(kMaximumTapInterval);
    }
}

void TapGestureRecognizer::resetGesture() { taps_ = 0; }

}  // namespace ui
