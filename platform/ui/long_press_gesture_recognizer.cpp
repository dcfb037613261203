/*
 * Tells a held press from a tap or a drag. The first touch starts a timer, and its firing, a move
 * too far or the touch's end settles the gesture; once active, later touches only report progress
 * and the end.
 */
#include "platform/ui/long_press_gesture_recognizer.h"

#include <cmath>

namespace ui {

void LongPressGestureRecognizer::touchesBegan(const TouchEvent& event)
{
    if (touches().size() > 1) return;
    start_ = event.touches.front()->locationInWindow;
    startTimer(minimumPressDuration, [this] {
        // Begins only if nothing has settled the gesture during the wait.
        if (state() == GestureState::Possible) setState(GestureState::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchEvent& event)
{
    if (isActive()) {
        setState(GestureState::Changed);
        return;
    }
    const Point p = event.touches.front()->locationInWindow;
    // With the default 10, a move of (6, 8) measures exactly 10 and passes.
    if (std::hypot(p.x - start_.x, p.y - start_.y) > allowableMovement) {
        cancelTimer();
        setState(GestureState::Failed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchEvent&)
{
    cancelTimer();
    setState(isActive() ? GestureState::Ended : GestureState::Failed);
}

void LongPressGestureRecognizer::touchesCancelled(const TouchEvent&)
{
    cancelTimer();
    setState(isActive() ? GestureState::Cancelled : GestureState::Failed);
}

}  // namespace ui
