#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/alert_panel.h"
#include "platform/ui/window.h"

namespace ui {

class AlertView;

struct AlertViewDelegate {
    std::function<void(AlertView&, int buttonIndex)> clickedButtonAtIndex;
    std::function<void(AlertView&, int buttonIndex)> didDismissWithButtonIndex;
};

// The older alert: a title, a message and buttons numbered in the order
// they were added (the cancel button first when there is one). A tapped
// button dismisses the alert, runs its block if it has one and tells the
// delegate; there is no other way to dismiss it but code. Shown over the
// application's key window, or in a window of its own when there is none.
class AlertView : public std::enable_shared_from_this<AlertView> {
public:
    using ButtonBlock = std::function<void()>;

    AlertView(std::string title, std::string message);

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    // Returns the new button's index.
    int addButtonWithTitle(const std::string& title, ButtonBlock block = {});
    void setCancelButtonTitle(const std::string& title, ButtonBlock block = {});
    int cancelButtonIndex() const { return cancelIndex_; }
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    std::string buttonTitleAtIndex(int index) const;

    AlertViewDelegate delegate;

    void show();
    bool isVisible() const { return visible_; }
    void dismissWithClickedButtonIndex(int index, bool animated);

    // The alerts shown and not yet dismissed (they keep themselves alive).
    static std::vector<std::shared_ptr<AlertView>> visibleAlertViews();

private:
    struct ButtonEntry {
        std::string title;
        ButtonBlock block;
    };
    void tapped(int index);

    std::string title_;
    std::string message_;
    std::vector<ButtonEntry> buttons_;
    int cancelIndex_ = -1;
    std::shared_ptr<AlertPanel> panel_;
    std::shared_ptr<Window> ownWindow_;
    bool visible_ = false;
};

}  // namespace ui
