/*
 * Turns touch changes into events for gesture recognizers and views, and passes typing to the
 * first responder. sendTouches keeps touches_, the fingers now down, and hands the changed ones to
 * deliver, which feeds the recognizers gathered in arena_ and then the views. A touch keeps the
 * view found when it began, wherever the finger moves. settleArena closes a gesture once no finger
 * is down; it runs before new touches and after each delivered batch.
 */
#include "platform/ui/window.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/gesture_recognizer.h"

namespace ui {

// A null view asks for the point in window coordinates, which is how the touch stores it.
Point Touch::locationIn(const View* view) const
{
    return view ? view->convertPointFrom(locationInWindow, nullptr) : locationInWindow;
}

Point Touch::previousLocationIn(const View* view) const
{
    return view ? view->convertPointFrom(previousLocationInWindow, nullptr) : previousLocationInWindow;
}

// shared_from_this() needs a shared_ptr that already owns the window, so this can't be used while
// the window is being constructed.
std::shared_ptr<Window> Window::window() const
{
    return std::static_pointer_cast<Window>(std::const_pointer_cast<View>(shared_from_this()));
}

void Window::makeKeyAndVisible()
{
    setHidden(false);
    Application::shared().setKeyWindow(window());
}

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

bool Window::makeFirstResponder(const std::shared_ptr<View>& view)
{
    auto current = firstResponder();
    if (current == view) return true;
    // Cleared before the old view is told, so during didResignFirstResponder the window has no
    // first responder. The new view is stored before its own call, so it already finds itself
    // first. A null view just resigns the current one.
    firstResponder_.reset();
    if (current) current->didResignFirstResponder();
    if (view) {
        firstResponder_ = view;
        view->didBecomeFirstResponder();
    }
    return true;
}

void Window::touchDown(int identifier, Point location) { sendTouches(TouchPhase::Began, {{identifier, location}}); }
void Window::touchMove(int identifier, Point location) { sendTouches(TouchPhase::Moved, {{identifier, location}}); }
void Window::touchUp(int identifier, Point location) { sendTouches(TouchPhase::Ended, {{identifier, location}}); }

// A cancel brings no position of its own, so the touch's last known one is used. An identifier
// that isn't down is ignored.
void Window::touchCancel(int identifier)
{
    auto at = touches_.find(identifier);
    if (at == touches_.end()) return;
    sendTouches(TouchPhase::Cancelled, {{identifier, at->second->locationInWindow}});
}

void Window::sendTouches(TouchPhase phase, const std::vector<std::pair<int, Point>>& changes)
{
    const double now = foundation::sharedClock().now();
    TouchEvent event;
    event.timestamp = now;
    // A recognizer left deciding after the last touch may have finished since; it is reset here
    // before new touches join the arena.
    if (phase == TouchPhase::Began) settleArena();
    for (const auto& [identifier, location] : changes) {
        std::shared_ptr<Touch> touch;
        if (phase == TouchPhase::Began) {
            // A finger already down can't begin again; the repeated Began is dropped.
            if (touches_.count(identifier)) continue;
            touch = std::make_shared<Touch>();
            touch->identifier = identifier;
            touch->locationInWindow = touch->previousLocationInWindow = location;
            // The time runs from the last lift or cancel to this touch down. A third touch 0.2
            // seconds after the second lifted and 5 points away gets tapCount 3; one 0.5 seconds
            // after it starts again at 1.
            const bool repeat = now - lastTapTime_ < 0.35 &&
                                std::hypot(location.x - lastTapLocation_.x, location.y - lastTapLocation_.y) < 20;
            tapCount_ = repeat ? tapCount_ + 1 : 1;
            touch->tapCount = tapCount_;
            touch->window = window();
            touch->view = hitTest(location, &event);
            touches_[identifier] = touch;
        } else {
            auto at = touches_.find(identifier);
            if (at == touches_.end()) continue;
            touch = at->second;
            touch->previousLocationInWindow = touch->locationInWindow;
            touch->locationInWindow = location;
        }
        touch->phase = phase;
        touch->timestamp = now;
        event.touches.push_back(touch);
    }
    if (event.touches.empty()) return;
    for (const auto& [identifier, touch] : touches_) event.allTouches.push_back(touch);
    deliver(phase, event);
    // The ended touches are still in touches_ here and are removed below, so they also appear in
    // the event's allTouches.
    if (phase == TouchPhase::Ended) Application::shared().touchesEnded(event);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        for (const auto& touch : event.touches) {
            touches_.erase(touch->identifier);
            lastTapLocation_ = touch->locationInWindow;
            lastTapTime_ = now;
        }
    }
    settleArena();
}

void Window::deliver(TouchPhase phase, TouchEvent& event)
{
    if (phase == TouchPhase::Began) {
        for (const auto& touch : event.touches) {
            // Walking up from the hit view puts the recognizers of deeper views first. The search
            // in arena_ keeps out duplicates, which arise when touches share an ancestor or a
            // recognizer stayed from an earlier touch.
            for (auto view = touch->view.lock(); view; view = view->superview()) {
                for (const auto& recognizer : view->gestureRecognizers()) {
                    if (!recognizer->isEnabled()) continue;
                    if (std::find(arena_.begin(), arena_.end(), recognizer) == arena_.end()) arena_.push_back(recognizer);
                }
            }
        }
        // Handed out again on every Began, so recognizers already in the arena learn of the
        // newcomers too.
        std::vector<std::weak_ptr<GestureRecognizer>> members(arena_.begin(), arena_.end());
        for (const auto& recognizer : arena_) recognizer->setArena(members);
    }
    // Recognizers see the touches inside their view.
    for (const auto& recognizer : std::vector<std::shared_ptr<GestureRecognizer>>(arena_)) {
        // The loop runs over a copy of arena_, which also keeps each recognizer alive while it
        // handles the event.
        auto owner = recognizer->view();
        if (!owner) continue;
        TouchEvent mine{event.timestamp, {}, event.allTouches};
        for (const auto& touch : event.touches) {
            auto hit = touch->view.lock();
            if (hit && hit->isDescendantOf(owner.get())) mine.touches.push_back(touch);
        }
        if (!mine.touches.empty()) recognizer->handle(phase, mine);
    }
    // Then the views, unless a recognizer took the gesture from them.
    const bool taken = std::any_of(arena_.begin(), arena_.end(), [](const auto& r) {
        // Checked after the recognizers have handled this same event, so one that recognizes now
        // takes the touch at once. Ended counts because a finished recognizer is reset only when
        // the arena settles.
        return r->cancelsTouchesInView && (r->isActive() || r->state() == GestureState::Ended);
    });
    for (const auto& touch : event.touches) {
        auto view = touch->view.lock();
        if (!view) continue;
        // A view that lost the gesture hears nothing more until settleArena clears the list, so it
        // gets at most one touchesCancelled per gesture.
        const bool cancelled = std::any_of(cancelledViews_.begin(), cancelledViews_.end(),
                                           [&](const auto& weak) { return weak.lock() == view; });
        if (cancelled) continue;
        TouchEvent single{event.timestamp, {touch}, event.allTouches};
        if (taken) {
            cancelledViews_.push_back(view);
            // On Began the view hasn't been told of the touch yet, so there is nothing to cancel.
            if (phase != TouchPhase::Began) view->touchesCancelled(single);
            continue;
        }
        switch (phase) {
        case TouchPhase::Began: view->touchesBegan(single); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: view->touchesMoved(single); break;
        case TouchPhase::Ended: view->touchesEnded(single); break;
        case TouchPhase::Cancelled: view->touchesCancelled(single); break;
        }
    }
}

void Window::settleArena()
{
    // While any finger is down the gesture goes on, and both the arena and the cancelled views
    // must be kept.
    if (!touches_.empty()) return;
    cancelledViews_.clear();
    // Recognizers still deciding (a tap waiting for its second tap, one
    // waiting for another to fail) stay for the next touches; the others
    // start afresh.
    std::vector<std::shared_ptr<GestureRecognizer>> deciding;
    for (const auto& recognizer : arena_) {
        if (recognizer->isFinished()) recognizer->reset();
        else deciding.push_back(recognizer);
    }
    arena_ = std::move(deciding);
}

// Typing with no first responder is dropped, here and in the two methods below.
void Window::typeText(const std::string& text)
{
    if (auto responder = firstResponder()) responder->insertText(text);
}

void Window::typeBackspace()
{
    if (auto responder = firstResponder()) responder->deleteBackward();
}

void Window::typeReturn()
{
    if (auto responder = firstResponder()) responder->returnKeyPressed();
}

}  // namespace ui
