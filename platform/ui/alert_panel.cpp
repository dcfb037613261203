/*
 * Lays out an alert's box over a backdrop and reports taps by button index. The subviews are built
 * once, by the first layout or the first request for the buttons, whichever comes first. Touches
 * on a button and direct calls of tapButton reach the callback by the same path. Moves between
 * windows update a shared list, from which the visible panels are read.
 */
#include "platform/ui/alert_panel.h"

#include <algorithm>

namespace ui {

namespace {

constexpr double kPadding = 16;

// The entries are weak, so being listed does not keep a panel alive.
std::vector<std::weak_ptr<AlertPanel>>& shownPanels()
{
    static std::vector<std::weak_ptr<AlertPanel>> panels;
    return panels;
}

}  // namespace

AlertPanel::AlertPanel(std::string title, std::string message, std::vector<std::string> buttonTitles,
                       std::function<void(int index)> onTap)
    : title_(std::move(title)), message_(std::move(message)), buttonTitles_(std::move(buttonTitles)),
      onTap_(std::move(onTap))
{
    setBackgroundColor(Color::white(0, 0.4));
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
}

void AlertPanel::build()
{
    // box_ marks the work as done, so repeated calls add no second set of subviews.
    if (box_) return;
    box_ = std::make_shared<View>();
    box_->setBackgroundColor(Color::white(0.97));
    addSubview(box_);
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(Font::boldSystemFont(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setText(title_);
    box_->addSubview(titleLabel_);
    messageLabel_ = std::make_shared<Label>();
    messageLabel_->setFont(Font::systemFont(13));
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setText(message_);
    box_->addSubview(messageLabel_);
    for (std::size_t i = 0; i < buttonTitles_.size(); ++i) {
        auto button = std::make_shared<Button>(ButtonType::System);
        button->setTitle(buttonTitles_[i]);
        // The index is captured by value and matches the title's place in buttonTitles_, which
        // tapButton checks against.
        const int index = static_cast<int>(i);
        button->addTarget([this, index](Control&) { tapButton(index); }, ControlEventTouchUpInside);
        box_->addSubview(button);
        buttons_.push_back(button);
    }
}

const std::vector<std::shared_ptr<Button>>& AlertPanel::buttons()
{
    build();
    return buttons_;
}

bool AlertPanel::tapButton(int index)
{
    if (index < 0 || index >= static_cast<int>(buttonTitles_.size())) return false;
    // The callback may drop the panel's last owner, as an AlertView does when it dismisses, so
    // this reference holds it until the call returns.
    auto keep = shared_from_this();
    if (onTap_) onTap_(index);
    return true;
}

void AlertPanel::layoutSubviews()
{
    // The labels measured below exist only after this.
    build();
    View::layoutSubviews();
    const double inner = kWidth - 2 * kPadding;
    const double titleHeight = titleLabel_->sizeThatFits({inner, 0}).height;
    const double messageHeight = message_.empty() ? 0 : messageLabel_->sizeThatFits({inner, 0}).height;
    double y = kPadding;
    titleLabel_->setFrame(Rect::make(kPadding, y, inner, titleHeight));
    // An empty message takes neither height nor the gap of 4: a title 20 high then puts the first
    // button at 16 + 20 + 16 = 52.
    y += titleHeight + (message_.empty() ? 0 : 4);
    messageLabel_->setFrame(Rect::make(kPadding, y, inner, messageHeight));
    y += messageHeight + kPadding;
    for (auto& button : buttons_) {
        button->setFrame(Rect::make(0, y, kWidth, kButtonHeight));
        y += kButtonHeight;
    }
    const Rect b = bounds();
    // By now y has passed the last button and equals the box's height, so half of it centres the
    // box.
    box_->setFrame(Rect::make(b.midX() - kWidth / 2, b.midY() - y / 2, kWidth, y));
}

void AlertPanel::didMoveToWindow()
{
    auto& panels = shownPanels();
    // Taking this panel out before adding it again leaves it one entry, at the end, so the list
    // follows the order of entering a window. Entries of destroyed panels go in the same pass.
    panels.erase(std::remove_if(panels.begin(), panels.end(),
                                [this](const auto& weak) {
                                    auto p = weak.lock();
                                    return !p || p.get() == this;
                                }),
                 panels.end());
    if (window()) panels.push_back(std::static_pointer_cast<AlertPanel>(shared_from_this()));
}

std::vector<std::shared_ptr<AlertPanel>> AlertPanel::visiblePanels()
{
    std::vector<std::shared_ptr<AlertPanel>> shown;
    for (const auto& weak : shownPanels()) {
        if (auto p = weak.lock(); p && p->window()) shown.push_back(p);
    }
    return shown;
}

}  // namespace ui
