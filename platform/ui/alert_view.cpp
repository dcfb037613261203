/*
 * Runs an alert from showing to dismissal, with an AlertPanel as its view. Showing adds the alert
 * to a shared list of strong references, which keeps it alive without another owner until it is
 * dismissed. A tap tells the delegate, dismisses the alert and then runs the button's block;
 * dismissal from code skips the click callback and the block.
 */
#include "platform/ui/alert_view.h"

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/screen.h"

namespace ui {

namespace {

std::vector<std::shared_ptr<AlertView>>& shownAlerts()
{
    static std::vector<std::shared_ptr<AlertView>> alerts;
    return alerts;
}

}  // namespace

AlertView::AlertView(std::string title, std::string message) : title_(std::move(title)), message_(std::move(message)) {}

int AlertView::addButtonWithTitle(const std::string& title, ButtonBlock block)
{
    buttons_.push_back({title, std::move(block)});
    return static_cast<int>(buttons_.size()) - 1;
}

void AlertView::setCancelButtonTitle(const std::string& title, ButtonBlock block)
{
    // A second call replaces the cancel button in place, so no index moves.
    if (cancelIndex_ >= 0) {
        buttons_[static_cast<std::size_t>(cancelIndex_)] = {title, std::move(block)};
        return;
    }
    // Buttons added before this move up by one: index 0 becomes 1.
    buttons_.insert(buttons_.begin(), {title, std::move(block)});
    cancelIndex_ = 0;
}

std::string AlertView::buttonTitleAtIndex(int index) const
{
    if (index < 0 || index >= numberOfButtons()) return {};
    return buttons_[static_cast<std::size_t>(index)].title;
}

void AlertView::show()
{
    if (visible_) return;
    std::vector<std::string> titles;
    for (const auto& b : buttons_) titles.push_back(b.title);
    // Weak, because the alert owns the panel that stores this callback.
    std::weak_ptr<AlertView> weakSelf = weak_from_this();
    panel_ = std::make_shared<AlertPanel>(title_, message_, titles, [weakSelf](int index) {
        if (auto self = weakSelf.lock()) self->tapped(index);
    });
    auto window = Application::shared().keyWindow();
    if (!window) {
        ownWindow_ = View::make<Window>(Screen::main().bounds());
        window = ownWindow_;
    }
    panel_->setFrame(window->bounds());
    window->addSubview(panel_);
    visible_ = true;
    shownAlerts().push_back(shared_from_this());
}

void AlertView::tapped(int index)
{
    // Dismissal drops the list's reference, and buttons_ is still read after it.
    auto keep = shared_from_this();
    if (delegate.clickedButtonAtIndex) delegate.clickedButtonAtIndex(*this, index);
    // Does nothing if the delegate has already dismissed the alert in the call above.
    dismissWithClickedButtonIndex(index, true);
    if (auto block = buttons_[static_cast<std::size_t>(index)].block) block();
}

void AlertView::dismissWithClickedButtonIndex(int index, bool)
{
    if (!visible_) return;
    auto keep = shared_from_this();
    // Cleared before the delegate is told, so a dismissal from inside its callback returns at
    // once.
    visible_ = false;
    if (panel_) panel_->removeFromSuperview();
    panel_.reset();
    ownWindow_.reset();
    auto& alerts = shownAlerts();
    alerts.erase(std::remove(alerts.begin(), alerts.end(), keep), alerts.end());
    // Comes last, with the panel and list entry gone, so the delegate can show the alert again.
    if (delegate.didDismissWithButtonIndex) delegate.didDismissWithButtonIndex(*this, index);
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlertViews() { return shownAlerts(); }

}  // namespace ui
