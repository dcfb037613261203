#pragma once

#include <memory>
#include <string>

#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace ovl {

// The title of the Settings and Development screens: a label across the
// navigation bar's area, since the phone's bar never draws its own title.
std::shared_ptr<ui::Label> makeOVLScreenTitleLabel(const ui::ViewRef& root);
// Shows the title upper-cased with the navigation bar's title attributes.
void showOVLScreenTitle(ui::Label& label, const std::string& title);

}  // namespace ovl
