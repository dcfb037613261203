#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/touch.h"

namespace ui {

class View;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

// Turns touches on a view (and its subviews) into a gesture. Discrete
// gestures (tap, swipe) go straight from Possible to Ended; continuous ones
// (pan, pinch, long press) pass through Began and Changed. Actions run on
// Began, Changed, Ended and Cancelled.
//
// While touches last, the recognizers of the touched view and its ancestors
// compete: once one begins, the others fail unless one of the pair allows
// simultaneous recognition. A recognizer told to require another's failure
// holds its recognition until the other fails, and fails if the other
// recognizes.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    virtual ~GestureRecognizer();

    void addTarget(Action action) { actions_.push_back(std::move(action)); }
    GestureState state() const { return state_; }
    std::shared_ptr<View> view() const { return view_.lock(); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // When the gesture is recognized, the view's own touches are cancelled.
    bool cancelsTouchesInView = true;

    void requireToFail(const std::shared_ptr<GestureRecognizer>& other) { mustFail_.push_back(other); }
    // The delegate's questions; unset means the platform's defaults (may
    // begin; not simultaneously).
    std::function<bool(GestureRecognizer&)> shouldBegin;
    std::function<bool(GestureRecognizer&, GestureRecognizer& other)> shouldRecognizeSimultaneously;

    // Where the gesture is: the centroid of its touches.
    Point locationIn(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }

    // Called by the window for the touches of the recognizer's sequence.
    void handle(TouchPhase phase, const TouchEvent& event);
    bool isWaitingForFailure() const { return pendingState_.has_value(); }
    bool isFinished() const
    {
        return state_ == GestureState::Ended || state_ == GestureState::Cancelled || state_ == GestureState::Failed;
    }
    bool isActive() const { return state_ == GestureState::Began || state_ == GestureState::Changed; }
    // Another recognizer changed state: settle a held recognition.
    void otherChanged(GestureRecognizer& other);
    void reset();

    // Set by View::addGestureRecognizer.
    void setView(std::weak_ptr<View> view) { view_ = std::move(view); }
    // The competitors of the current sequence (set by the window).
    void setArena(std::vector<std::weak_ptr<GestureRecognizer>> arena) { arena_ = std::move(arena); }
    bool allowsSimultaneous(GestureRecognizer& other);

protected:
    virtual void touchesBegan(const TouchEvent& event) = 0;
    virtual void touchesMoved(const TouchEvent& event) = 0;
    virtual void touchesEnded(const TouchEvent& event) = 0;
    virtual void touchesCancelled(const TouchEvent&) { setState(GestureState::Cancelled); }
    virtual void resetGesture() {}

    // Subclasses move the state; the base applies the competition rules.
    void setState(GestureState state);
    const std::vector<std::shared_ptr<Touch>>& touches() const { return touches_; }
    // One timer per recognizer on the main run loop: starting it replaces
    // the pending one; it does nothing once the recognizer is gone.
    void startTimer(double seconds, std::function<void()> fire);
    void cancelTimer();

private:
    void enter(GestureState state);
    bool blockedByRequirement() const;
    bool requirementRecognized() const;

    std::vector<Action> actions_;
    std::weak_ptr<View> view_;
    std::vector<std::weak_ptr<GestureRecognizer>> mustFail_;
    std::vector<std::weak_ptr<GestureRecognizer>> arena_;
    std::vector<std::shared_ptr<Touch>> touches_;
    GestureState state_ = GestureState::Possible;
    std::optional<GestureState> pendingState_;
    bool enabled_ = true;
    std::uint64_t timer_ = 0;
};

}  // namespace ui
