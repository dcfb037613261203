/*
 * Turns the touch stream into a drag. The first finger down sets the start, moves replace the
 * current point with the mean of the touches and add a timed sample, and translation and velocity
 * are worked out from these when asked. A reset clears the samples and the base, so the next
 * gesture starts from nothing.
 */
#include "platform/ui/pan_gesture_recognizer.h"

#include <cmath>

#include "platform/ui/view.h"

namespace ui {

Point PanGestureRecognizer::windowVectorIn(const View* view, Point from, Point to) const
{
    if (!view) return to - from;
    // Both ends are converted before subtracting, so the view's offset cancels out while its scale
    // or rotation still counts.
    return view->convertPointFrom(to, nullptr) - view->convertPointFrom(from, nullptr);
}

Point PanGestureRecognizer::translationIn(const View* view) const
{
    return base_ + windowVectorIn(view, start_, current_);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view)
{
    (void)view;
    // The given value becomes the base and counting restarts at the current point. Set to zero
    // after each change, the translation reads as the step since then.
    base_ = translation;
    start_ = current_;
}

Point PanGestureRecognizer::velocityIn(const View* view) const
{
    if (samples_.size() < 2) return {};
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    const double dt = last.time - first.time;
    if (dt <= 0) return {};
    const Point d = windowVectorIn(view, first.location, last.location);
    return {d.x / dt, d.y / dt};
}

void PanGestureRecognizer::touchesBegan(const TouchEvent& event)
{
    if (touches().size() > maximumNumberOfTouches) {
        setState(isActive() ? GestureState::Ended : GestureState::Failed);
        return;
    }
    if (touches().size() == 1) {
        start_ = current_ = event.touches.front()->locationInWindow;
        samples_.push_back({event.timestamp, current_});
    }
}

void PanGestureRecognizer::touchesMoved(const TouchEvent& event)
{
    if (touches().size() < minimumNumberOfTouches) return;
    Point sum;
    for (const auto& touch : touches()) sum = sum + touch->locationInWindow;
    const double n = static_cast<double>(touches().size());
    current_ = {sum.x / n, sum.y / n};
    // The front sample is dropped only while the one after it is already a full window old, so the
    // samples kept still span that window.
    samples_.push_back({event.timestamp, current_});
    while (samples_.size() > 2 && samples_.back().time - samples_[1].time >= kVelocityWindow) samples_.pop_front();
    if (isActive()) {
        setState(GestureState::Changed);
    } else if (std::hypot(current_.x - start_.x, current_.y - start_.y) >= kMinimumDistance) {
        setState(GestureState::Began);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchEvent& event)
{
    // With three touches tracked and one in the event, 3 > 1 keeps the gesture going; it ends when
    // the event covers all that are left.
    if (touches().size() > event.touches.size()) return;
    setState(isActive() ? GestureState::Ended : GestureState::Failed);
}

void PanGestureRecognizer::resetGesture()
{
    samples_.clear();
    base_ = {};
}

}  // namespace ui
