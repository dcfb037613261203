#pragma once

#include <string>
#include <vector>

namespace ui {

// For tests: what the alerts on screen say, and a tap on one of their
// buttons by title (the front-most alert that has it). False when no alert
// on screen has such a button.
std::vector<std::string> visibleAlertTitles();
bool tapAlertButton(const std::string& buttonTitle);

}  // namespace ui
