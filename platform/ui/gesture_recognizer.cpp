/*
 * Follows the fingers of a touch sequence and decides which of several competing recognizers may
 * report its gesture. Touches come in through handle, which passes them to the subclass's hooks;
 * those call setState, which lets a recognition through, fails it or parks it in pendingState_.
 * enter then commits the state, runs the actions and tells the arena through otherChanged, where
 * rivals fail or settle what they had parked. reset clears the arena too, so setArena has to
 * follow it.
 */
#include "platform/ui/gesture_recognizer.h"

#include <algorithm>

#include "platform/foundation/run_loop.h"
#include "platform/ui/view.h"

namespace ui {

GestureRecognizer::~GestureRecognizer() { cancelTimer(); }

void GestureRecognizer::startTimer(double seconds, std::function<void()> fire)
{
    cancelTimer();
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    timer_ = foundation::RunLoop::main().postAfter(seconds, [weak, fire = std::move(fire)] {
        auto self = weak.lock();
        if (!self) return;
        // Cleared before fire runs, so a timer that fire starts keeps its own id instead of having
        // it overwritten here.
        self->timer_ = 0;
        fire();
    });
}

void GestureRecognizer::cancelTimer()
{
    if (timer_) foundation::RunLoop::main().cancel(timer_);
    timer_ = 0;
}

Point GestureRecognizer::locationIn(const View* view) const
{
    if (touches_.empty()) return {};
    Point sum;
    for (const auto& touch : touches_) {
        const Point p = touch->locationIn(view);
        sum.x += p.x;
        sum.y += p.y;
    }
    const double n = static_cast<double>(touches_.size());
    return {sum.x / n, sum.y / n};
}

void GestureRecognizer::handle(TouchPhase phase, const TouchEvent& event)
{
    if (phase == TouchPhase::Began) {
        // Touches are added before the hook and removed after it, so locationIn still counts a
        // lifting finger inside touchesEnded. The list is kept up even while the recognizer is
        // disabled or finished.
        for (const auto& touch : event.touches) touches_.push_back(touch);
    }
    if (enabled_ && !isFinished() && !pendingState_) {
        switch (phase) {
        case TouchPhase::Began: touchesBegan(event); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: touchesMoved(event); break;
        case TouchPhase::Ended: touchesEnded(event); break;
        case TouchPhase::Cancelled: touchesCancelled(event); break;
        }
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (const auto& touch : event.touches) touches_.erase(std::remove(touches_.begin(), touches_.end(), touch), touches_.end());
    }
}

bool GestureRecognizer::allowsSimultaneous(GestureRecognizer& other)
{
    if (shouldRecognizeSimultaneously && shouldRecognizeSimultaneously(*this, other)) return true;
    return other.shouldRecognizeSimultaneously && other.shouldRecognizeSimultaneously(other, *this);
}

bool GestureRecognizer::blockedByRequirement() const
{
    for (const auto& weak : mustFail_) {
        auto other = weak.lock();
        if (!other) continue;
        const bool competing = std::any_of(arena_.begin(), arena_.end(), [&](const auto& a) { return a.lock() == other; });
        if (competing && other->state() == GestureState::Possible) return true;
    }
    return false;
}

bool GestureRecognizer::requirementRecognized() const
{
    return std::any_of(mustFail_.begin(), mustFail_.end(), [](const auto& weak) {
        auto other = weak.lock();
        return other && (other->isActive() || other->state() == GestureState::Ended);
    });
}

void GestureRecognizer::setState(GestureState state)
{
    // Just the step from Possible into Began or Ended is contested; Began to Changed, say, goes
    // straight to enter.
    const bool recognizing = state_ == GestureState::Possible && (state == GestureState::Began || state == GestureState::Ended);
    if (!recognizing) {
        enter(state);
        return;
    }
    if (shouldBegin && !shouldBegin(*this)) {
        enter(GestureState::Failed);
        return;
    }
    for (const auto& weak : arena_) {
        auto other = weak.lock();
        if (!other || other.get() == this) continue;
        if (other->isActive() && !allowsSimultaneous(*other)) {
            enter(GestureState::Failed);
            return;
        }
    }
    if (requirementRecognized()) {
        enter(GestureState::Failed);
        return;
    }
    if (blockedByRequirement()) {
        // state_ stays Possible while parked, so competitors that require this one to fail keep
        // waiting too.
        pendingState_ = state;
        return;
    }
    enter(state);
}

void GestureRecognizer::enter(GestureState state)
{
    state_ = state;
    if (state != GestureState::Failed && state != GestureState::Possible) {
        // An action may drop the last owner, so this reference keeps the recognizer alive while
        // they run.
        auto self = shared_from_this();
        for (const auto& action : std::vector<Action>(actions_)) action(*this);
    }
    // Failed is announced as well, since that can free a parked rival. The copy keeps the loop
    // valid if a reaction changes arena_.
    for (const auto& weak : std::vector<std::weak_ptr<GestureRecognizer>>(arena_)) {
        auto other = weak.lock();
        if (other && other.get() != this) other->otherChanged(*this);
    }
}

void GestureRecognizer::otherChanged(GestureRecognizer& other)
{
    if (pendingState_) {
        if (requirementRecognized()) {
            pendingState_.reset();
            enter(GestureState::Failed);
        } else if (!blockedByRequirement()) {
            const GestureState held = *pendingState_;
            pendingState_.reset();
            // Runs the whole contest again: shouldBegin is asked a second time, and a rival that
            // became active meanwhile can still win.
            setState(held);
        }
        return;
    }
    if (state_ != GestureState::Possible) return;
    const bool recognized = other.state() == GestureState::Began || other.state() == GestureState::Ended;
    if (recognized && !allowsSimultaneous(other)) enter(GestureState::Failed);
}

void GestureRecognizer::reset()
{
    // Set directly rather than through enter, so no action runs and no rival is told.
    state_ = GestureState::Possible;
    pendingState_.reset();
    touches_.clear();
    arena_.clear();
    cancelTimer();
    resetGesture();
}

}  // namespace ui
