/*
 * Reads and taps the alerts on screen through the panels that are in a window.
 */
#include "platform/ui/alert_test_hook.h"

#include "platform/ui/alert_panel.h"

namespace ui {

std::vector<std::string> visibleAlertTitles()
{
    std::vector<std::string> titles;
    for (const auto& panel : AlertPanel::visiblePanels()) titles.push_back(panel->title());
    return titles;
}

bool tapAlertButton(const std::string& buttonTitle)
{
    // These are strong references, so a panel outlives a tap that dismisses it.
    const auto panels = AlertPanel::visiblePanels();
    // Goes from the newest panel back; within one panel, the first of equal titles wins.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        const auto& titles = (*it)->buttonTitles();
        for (std::size_t i = 0; i < titles.size(); ++i) {
            if (titles[i] != buttonTitle) continue;
            (*it)->buttons()[i]->sendActions(ControlEventTouchUpInside);
            return true;
        }
    }
    return false;
}

}  // namespace ui
