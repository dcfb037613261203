#pragma once

#include <memory>

#include "platform/ui/label.h"

namespace ovl {

// A label of any number of lines at the cells' 18-point margin.
std::shared_ptr<ui::Label> ovlWrappingLabel();
// The height the label's text needs at the width; 0 without text.
double ovlTextHeight(const ui::Label& label, double width);

}  // namespace ovl
