/*
 * Turns a touch sequence into highlight changes, tracking hooks and events for registered targets.
 * An accepted touch down sets tracking_, which gates the move, end and cancel handlers. In the
 * down, move and end handlers the highlight is updated first, then the hook runs, then the events
 * go out, so targets see the control already updated.
 */
#include "platform/ui/control.h"

#include <algorithm>

namespace ui {

Control::TargetId Control::addTarget(Action action, unsigned events)
{
    targets_.push_back({nextTarget_, std::move(action), events});
    return nextTarget_++;
}

void Control::removeTarget(TargetId target)
{
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.id == target; }),
                   targets_.end());
}

void Control::sendActions(unsigned events)
{
    // An action may drop the last outside reference to the control; this one keeps it alive until
    // the loop ends.
    auto keep = shared_from_this();
    // Iterating over a copy lets actions add or remove targets: one removed meanwhile is still
    // called this time, and one added waits for the next send.
    for (const auto& target : std::vector<Target>(targets_)) {
        if (target.events & events) target.action(*this);
    }
}

void Control::setEnabled(bool enabled)
{
    if (enabled_ == enabled) return;
    setNeedsDisplay();
    enabled_ = enabled;
    // Runs only on a real change and after the field is set, so an override can read the new
    // state.
    stateChanged();
}

void Control::setSelected(bool selected)
{
    if (selected_ == selected) return;
    setNeedsDisplay();
    selected_ = selected;
    stateChanged();
}

void Control::setHighlighted(bool highlighted)
{
    if (highlighted_ == highlighted) return;
    setNeedsDisplay();
    highlighted_ = highlighted;
    stateChanged();
}

unsigned Control::state() const
{
    unsigned s = ControlStateNormal;
    if (highlighted_) s |= ControlStateHighlighted;
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

// A disabled control still takes its touches (they do not fall through to
// what lies beneath); it only ignores them.
void Control::touchesBegan(const TouchEvent& event)
{
    if (!enabled_) return;
    const Point p = event.touches.front()->locationIn(this);
    tracking_ = true;
    setHighlighted(true);
    beginTracking(p);
    sendActions(ControlEventTouchDown);
}

void Control::touchesMoved(const TouchEvent& event)
{
    if (!tracking_) return;
    const Point p = event.touches.front()->locationIn(this);
    const bool inside = withinSlop(p);
    setHighlighted(inside);
    continueTracking(p);
    sendActions(inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside);
}

void Control::touchesEnded(const TouchEvent& event)
{
    if (!tracking_) return;
    const Point p = event.touches.front()->locationIn(this);
    const bool inside = withinSlop(p);
    // Cleared before the hook and the events, so isTracking() is already false inside them.
    tracking_ = false;
    setHighlighted(false);
    endTracking(p, inside);
    sendActions(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const TouchEvent&)
{
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    sendActions(ControlEventTouchCancel);
}

}  // namespace ui
