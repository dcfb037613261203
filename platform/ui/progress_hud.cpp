/*
 * Keeps one lazily created indicator whose views are built on first use and reused afterwards. The
 * show methods all go through one routine, which records the state, styles the views, places them
 * in the key window and, for a result, schedules the dismissal. A generation counter, raised by
 * each show and dismiss, lets a delayed dismissal tell whether it still belongs to what is on
 * screen.
 */
#include "platform/ui/progress_hud.h"

#include <algorithm>

#include "platform/foundation/run_loop.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"

namespace ui {

namespace {

constexpr double kBoxWidth = 180;
constexpr double kBoxHeight = 100;

std::unique_ptr<ProgressHUD>& instance()
{
    static std::unique_ptr<ProgressHUD> hud;
    return hud;
}

}  // namespace

ProgressHUD& ProgressHUD::shared()
{
    if (!instance()) instance() = std::make_unique<ProgressHUD>();
    return *instance();
}

void ProgressHUD::resetShared()
{
    // Dismissing first takes the overlay out of its window, which could otherwise go on showing it
    // after the object is gone.
    if (instance()) instance()->dismiss();
    instance().reset();
}

double ProgressHUD::displayDuration(const std::string& status)
{
    // A status of 10 bytes gives 1.1 and is raised to 1.5 s; one of 50 bytes gives 0.5 + 3 = 3.5
    // s.
    return std::max(1.5, 0.5 + 0.06 * static_cast<double>(status.size()));
}

void ProgressHUD::build()
{
    if (overlay_) return;
    overlay_ = std::make_shared<View>();
    overlay_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    box_ = std::make_shared<View>();
    overlay_->addSubview(box_);
    label_ = std::make_shared<Label>();
    label_->setTextAlignment(TextAlignment::Center);
    // Zero lines means no limit, so a long status can wrap.
    label_->setNumberOfLines(0);
    box_->addSubview(label_);
}

void ProgressHUD::setBackgroundColor(const Color& color)
{
    // The colour is stored even before the views exist; presenting applies it once they are built.
    // The text colour and font work the same way.
    background_ = color;
    if (box_) box_->setBackgroundColor(color);
}

void ProgressHUD::setForegroundColor(const Color& color)
{
    foreground_ = color;
    if (label_) label_->setTextColor(color);
}

void ProgressHUD::setFont(const Font& font)
{
    font_ = font;
    if (label_) label_->setFont(font);
}

void ProgressHUD::present(ProgressHUDState state, const std::string& status, ProgressHUDMaskType mask)
{
    build();
    state_ = state;
    status_ = status;
    mask_ = mask;
    ++generation_;
    box_->setBackgroundColor(background_);
    label_->setTextColor(foreground_);
    if (font_) label_->setFont(*font_);
    label_->setText(status);
    // An overlay that takes touches keeps them from the views beneath, so it is enabled for every
    // mask type but None, even the one that shows no dimming.
    overlay_->setUserInteractionEnabled(mask != ProgressHUDMaskType::None);
    overlay_->setBackgroundColor(mask == ProgressHUDMaskType::Black || mask == ProgressHUDMaskType::Gradient
                                     ? std::optional<Color>(Color::white(0, 0.5))
                                     : std::nullopt);
    // Without a key window the state and status still change, but nothing is placed on screen.
    if (auto window = Application::shared().keyWindow()) {
        overlay_->setFrame(window->bounds());
        // An overlay already in this window is only raised above views added since; one that is
        // detached or in another window is added.
        if (overlay_->superview() != window) window->addSubview(overlay_);
        else window->bringSubviewToFront(overlay_.get());
        const Rect b = window->bounds();
        box_->setFrame(Rect::make(b.midX() - kBoxWidth / 2, b.midY() - kBoxHeight / 2, kBoxWidth, kBoxHeight));
        label_->setFrame(Rect::make(10, 10, kBoxWidth - 20, kBoxHeight - 20));
    }
    if (state == ProgressHUDState::Success || state == ProgressHUDState::Error) {
        // The callback holds the number and not the object, and looks the instance up again, since
        // it may have been reset by then. If a busy status replaces a success before the time is
        // up, the numbers differ and the busy one stays.
        const std::uint64_t shown = generation_;
        foundation::RunLoop::main().postAfter(displayDuration(status), [shown] {
            if (instance() && instance()->generation_ == shown) instance()->dismiss();
        });
    }
}

void ProgressHUD::showWithStatus(const std::string& status, ProgressHUDMaskType mask)
{
    present(ProgressHUDState::Busy, status, mask);
}

void ProgressHUD::showSuccessWithStatus(const std::string& status, ProgressHUDMaskType mask)
{
    present(ProgressHUDState::Success, status, mask);
}

void ProgressHUD::showErrorWithStatus(const std::string& status, ProgressHUDMaskType mask)
{
    present(ProgressHUDState::Error, status, mask);
}

void ProgressHUD::dismiss()
{
    state_ = ProgressHUDState::Hidden;
    // Raising the number here cancels the dismissal still waiting from an earlier result.
    ++generation_;
    if (overlay_) overlay_->removeFromSuperview();
}

}  // namespace ui
