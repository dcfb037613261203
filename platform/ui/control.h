/*
 * Declares the touch-tracking base that subclasses extend through hooks and outside code listens
 * to through targets. Targets subscribe with a mask of event bits, and a send reaches those whose
 * mask shares a bit with it.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/view.h"

namespace ui {

enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1 << 0,
    ControlStateDisabled = 1 << 1,
    ControlStateSelected = 1 << 2,
};

// The touch mask 0x0FFF covers bits 0 to 11, so ValueChanged at bit 12 and the editing events fall
// outside it.
enum ControlEvent : unsigned {
    ControlEventTouchDown = 1 << 0,
    ControlEventTouchDragInside = 1 << 2,
    ControlEventTouchDragOutside = 1 << 3,
    ControlEventTouchUpInside = 1 << 6,
    ControlEventTouchUpOutside = 1 << 7,
    ControlEventTouchCancel = 1 << 8,
    ControlEventValueChanged = 1 << 12,
    ControlEventEditingDidBegin = 1 << 16,
    ControlEventEditingChanged = 1 << 17,
    ControlEventEditingDidEnd = 1 << 18,
    ControlEventEditingDidEndOnExit = 1 << 19,
    ControlEventAllTouchEvents = 0x0FFF,
    ControlEventAllEvents = 0xFFFFFFFF,
};

// A view that turns touches into events sent to its targets: highlighted
// while a touch is down on it (and within kTrackingSlop points of it), then
// "touch up inside" or "outside". Subclasses track values.
class Control : public View {
public:
    static constexpr double kTrackingSlop = 70;
    using Action = std::function<void(Control&)>;
    using TargetId = std::uint64_t;

    // Returns the id that removeTarget needs; ids are not reused, and removing an unknown one does
    // nothing.
    TargetId addTarget(Action action, unsigned events);
    void removeTarget(TargetId target);
    void sendActions(unsigned events);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    // Not virtual: subclasses react to the change in stateChanged().
    void setHighlighted(bool highlighted);
    unsigned state() const;
    bool isTracking() const { return tracking_; }

    void touchesBegan(const TouchEvent& event) override;
    void touchesMoved(const TouchEvent& event) override;
    void touchesEnded(const TouchEvent& event) override;
    void touchesCancelled(const TouchEvent& event) override;

protected:
    virtual void stateChanged() {}
    // Tracking hooks in the control's bounds space.
    virtual void beginTracking(Point) {}
    // Called on each tracked move, also outside the slop, so the point can lie beyond the bounds.
    virtual void continueTracking(Point) {}
    virtual void endTracking(Point, bool /*inside*/) {}

private:
    // A negative inset grows the rectangle: with bounds 100 by 40 at the origin, x runs from -70
    // to 170 and y from -70 to 110.
    bool withinSlop(Point p) const { return bounds().insetBy(-kTrackingSlop, -kTrackingSlop).contains(p); }

    struct Target {
        TargetId id;
        Action action;
        unsigned events;
    };
    std::vector<Target> targets_;
    // Starts at 1, so 0 is not handed out as an id.
    TargetId nextTarget_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
};

}  // namespace ui
