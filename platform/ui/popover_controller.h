#pragma once

#include <functional>
#include <memory>

#include "platform/ui/view_controller.h"

namespace ui {

class Window;

enum PopoverArrowDirection : unsigned {
    PopoverArrowDirectionUp = 1 << 0,
    PopoverArrowDirectionDown = 1 << 1,
    PopoverArrowDirectionAny = PopoverArrowDirectionUp | PopoverArrowDirectionDown,
};

// A tablet popover: a content screen shown in a rounded panel next to a
// rect of some view, below it when it fits (else above), kept 10 points
// inside the window. A tap outside the panel dismisses it and tells the
// delegate; dismissing in code does not. The content appears and disappears
// with the panel.
class PopoverController : public std::enable_shared_from_this<PopoverController> {
public:
    static constexpr double kMargin = 10;
    static constexpr double kFadeDuration = 0.2;

    explicit PopoverController(ViewControllerRef content);

    const ViewControllerRef& contentViewController() const { return content_; }
    Size popoverContentSize{320, 480};
    std::optional<Color> backgroundColor;
    // After a tap outside dismissed the popover.
    std::function<void(PopoverController&)> didDismissPopover;

    void presentPopoverFromRect(const Rect& rect, View& inView, unsigned arrowDirections, bool animated);
    void dismissPopoverAnimated(bool animated);
    bool isPopoverVisible() const { return mask_ != nullptr; }
    // The panel holding the content (null while hidden), in window coordinates.
    const ViewRef& panelView() const { return panel_; }

private:
    ViewControllerRef content_;
    ViewRef mask_;
    ViewRef panel_;
};

}  // namespace ui
