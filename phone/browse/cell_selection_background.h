#pragma once

#include "platform/ui/color.h"
#include "platform/ui/table_view_cell.h"

namespace ovl {

// A selected background of the cell's size in the colour; clear shows no
// highlight when the row is tapped.
void ovlSetSelectedBackgroundColor(ui::TableViewCell& cell, const ui::Color& color);

}  // namespace ovl
