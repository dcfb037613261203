/*
 * Shows a content view in a panel that sits inside a window-sized mask. Presenting places the
 * panel, builds both views and adds the mask to the window; dismissing takes the mask out again,
 * after a fade if animated. The mask doubles as the visible flag, so a second present while one is
 * up does nothing.
 */
#include "platform/ui/popover_controller.h"

#include <algorithm>

#include "platform/ui/tap_gesture_recognizer.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/window.h"

namespace ui {

PopoverController::PopoverController(ViewControllerRef content) : content_(std::move(content)) {}

void PopoverController::presentPopoverFromRect(const Rect& rect, View& inView, unsigned arrowDirections, bool animated)
{
    auto window = inView.window();
    if (!window || !content_ || mask_) return;
    const Rect anchor = inView.convertRectTo(rect, window.get());
    const Rect area = window->bounds();
    const Size size = popoverContentSize;
    const bool fitsBelow = anchor.maxY() + size.height + kMargin <= area.maxY();
    // The Up bit means the arrow points up at the rect, so the panel lies below it. With both bits
    // set, a window 1024 high and a 480 high panel, an anchor ending at 500 fits (990) and one
    // ending at 600 does not (1090), so the panel goes above.
    const bool below = (arrowDirections & PopoverArrowDirectionUp) && (fitsBelow || !(arrowDirections & PopoverArrowDirectionDown));
    // In a window 768 wide, an anchor centred at 700 asks for x = 540 and gets 768 - 10 - 320 =
    // 438. The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the panel is wider than the window.
    const double x = std::clamp(anchor.midX() - size.width / 2, area.minX() + kMargin, std::max(area.minX() + kMargin, area.maxX() - kMargin - size.width));
    const double y = below ? anchor.maxY() : std::max(area.minY() + kMargin, anchor.minY() - size.height);

    // A clear mask over the window takes the taps outside the panel.
    mask_ = View::make(area);
    mask_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    auto tap = std::make_shared<TapGestureRecognizer>();
    // The controller owns the mask, and the recognizer on it keeps this callback, so a strong
    // pointer would form a cycle. The controller must be held by a shared_ptr, or the lock fails
    // and taps do nothing.
    std::weak_ptr<PopoverController> weakSelf = weak_from_this();
    tap->addTarget([weakSelf](GestureRecognizer& g) {
        auto self = weakSelf.lock();
        if (!self || g.state() != GestureState::Ended || !self->panel_) return;
        // The panel is a subview of the mask, so its frame and this location share one coordinate
        // space.
        if (self->panel_->frame().contains(g.locationIn(self->mask_.get()))) return;
        self->dismissPopoverAnimated(true);
        if (self->didDismissPopover) self->didDismissPopover(*self);
    });
    mask_->addGestureRecognizer(tap);

    panel_ = View::make(Rect::make(x, y, size.width, size.height));
    panel_->setClipsToBounds(true);
    panel_->layer()->setCornerRadius(8);
    const ViewRef contentView = content_->view();
    panel_->setBackgroundColor(backgroundColor.value_or(contentView->backgroundColor().value_or(Color::whiteColor())));
    contentView->setFrame(panel_->bounds());
    contentView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    panel_->addSubview(contentView);
    mask_->addSubview(panel_);
    if (animated) mask_->setAlpha(0);
    // Entering the window makes the content appear.
    window->addSubview(mask_);
    if (animated) {
        auto mask = mask_;
        ViewAnimation::animate(kFadeDuration, [mask] { mask->setAlpha(1); });
    }
}

void PopoverController::dismissPopoverAnimated(bool animated)
{
    if (!mask_) return;
    // Moving the mask out makes the popover count as hidden at once, while the captured copy keeps
    // the view alive until the fade has ended.
    auto mask = std::move(mask_);
    panel_.reset();
    auto remove = [mask, content = content_] {
        mask->removeFromSuperview();
        if (content && content->isViewLoaded()) content->view()->removeFromSuperview();
    };
    if (!animated) {
        remove();
        return;
    }
    ViewAnimation::animate(kFadeDuration, [mask] { mask->setAlpha(0); }, [remove](bool) { remove(); });
}

}  // namespace ui
