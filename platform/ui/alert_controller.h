#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/alert_panel.h"
#include "platform/ui/view_controller.h"

namespace ui {

enum class AlertActionStyle { Default, Cancel, Destructive };
enum class AlertControllerStyle { Alert, ActionSheet };

struct AlertAction {
    std::string title;
    AlertActionStyle style = AlertActionStyle::Default;
    std::function<void(const AlertAction&)> handler;
};

// An alert presented like a screen (over the presenter, cross-dissolving).
// A tapped action dismisses it and then runs the action's handler.
class AlertController : public ViewController {
public:
    AlertController(std::string title, std::string message, AlertControllerStyle style = AlertControllerStyle::Alert);

    const std::string& message() const { return message_; }
    AlertControllerStyle preferredStyle() const { return style_; }
    void addAction(AlertAction action) { actions_.push_back(std::move(action)); }
    const std::vector<AlertAction>& actions() const { return actions_; }

    void loadView() override;

private:
    void tapped(int index);

    std::string message_;
    AlertControllerStyle style_;
    std::vector<AlertAction> actions_;
};

}  // namespace ui
