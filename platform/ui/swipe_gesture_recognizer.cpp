/*
 * Decides a swipe while the finger is still moving: each move is compared with the recorded start
 * point and time, and ends or fails the gesture once it is long and straight enough or too late. A
 * lift fails it.
 */
#include "platform/ui/swipe_gesture_recognizer.h"

#include <cmath>

namespace ui {

void SwipeGestureRecognizer::touchesBegan(const TouchEvent& event)
{
    start_ = event.touches.front()->locationInWindow;
    startTime_ = event.timestamp;
}

void SwipeGestureRecognizer::touchesMoved(const TouchEvent& event)
{
    if (event.timestamp - startTime_ > kMaximumDuration) {
        setState(GestureState::Failed);
        return;
    }
    const Point p = event.touches.front()->locationInWindow;
    const double dx = p.x - start_.x;
    const double dy = p.y - start_.y;
    unsigned stroke = 0;
    // With dx at 60, dy must stay under 30. A slanted stroke leaves the gesture undecided.
    if (std::abs(dx) >= kMinimumDistance && std::abs(dy) < std::abs(dx) / 2) stroke = dx > 0 ? SwipeRight : SwipeLeft;
    if (std::abs(dy) >= kMinimumDistance && std::abs(dx) < std::abs(dy) / 2) stroke = dy > 0 ? SwipeDown : SwipeUp;
    if (!stroke) return;
    setState((stroke & direction) ? GestureState::Ended : GestureState::Failed);
}

void SwipeGestureRecognizer::touchesEnded(const TouchEvent&) { setState(GestureState::Failed); }

}  // namespace ui
