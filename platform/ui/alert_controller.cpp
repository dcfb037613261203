/*
 * Shows an alert as a view controller whose view is an AlertPanel. The panel reports a tap as an
 * index, which picks the action whose handler runs from the dismissal's callback.
 */
#include "platform/ui/alert_controller.h"

#include "platform/ui/screen.h"

namespace ui {

AlertController::AlertController(std::string title, std::string message, AlertControllerStyle style)
    : message_(std::move(message)), style_(style)
{
    setTitle(title);
    modalPresentationStyle = ModalPresentationStyle::OverFullScreen;
    modalTransitionStyle = ModalTransitionStyle::CrossDissolve;
}

void AlertController::loadView()
{
    std::vector<std::string> titles;
    // Button i stands for action i; an action added after this gets no button.
    for (const auto& a : actions_) titles.push_back(a.title);
    // Held weakly, as the controller holds the panel as its view and a strong capture would make a
    // cycle.
    std::weak_ptr<foundation::Object> weakSelf = weak_from_this();
    auto panel = std::make_shared<AlertPanel>(title(), message_, titles, [weakSelf](int index) {
        if (auto self = std::static_pointer_cast<AlertController>(weakSelf.lock())) self->tapped(index);
    });
    panel->setFrame(Screen::main().bounds());
    setView(panel);
}

void AlertController::tapped(int index)
{
    // A copy, so the callback doesn't depend on the controller still being there.
    const AlertAction action = actions_[static_cast<std::size_t>(index)];
    dismissViewController(true, [action] {
        if (action.handler) action.handler(action);
    });
}

}  // namespace ui
