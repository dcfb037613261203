#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace ui {

// What an alert shows: a dimmed backdrop filling its window and a centred
// box with the title, the message and one button per choice, stacked.
// Alert views and alert controllers both show one; while it is in a window
// it is listed among the visible alerts (alert_test_hook.h).
class AlertPanel : public View {
public:
    static constexpr double kWidth = 270;
    static constexpr double kButtonHeight = 44;

    AlertPanel(std::string title, std::string message, std::vector<std::string> buttonTitles,
               std::function<void(int index)> onTap);

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    const std::vector<std::string>& buttonTitles() const { return buttonTitles_; }
    // Runs what a tap on the button does; false for an index out of range.
    bool tapButton(int index);
    const std::vector<std::shared_ptr<Button>>& buttons();

    void layoutSubviews() override;
    void didMoveToWindow() override;

    // The panels in a window now, oldest first.
    static std::vector<std::shared_ptr<AlertPanel>> visiblePanels();

private:
    void build();

    std::string title_;
    std::string message_;
    std::vector<std::string> buttonTitles_;
    std::function<void(int)> onTap_;
    ViewRef box_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

}  // namespace ui
