/*
 * Sizes the new background to the bounds the cell has at the moment of the call.
 */
#include "phone/browse/cell_selection_background.h"

namespace ovl {

void ovlSetSelectedBackgroundColor(ui::TableViewCell& cell, const ui::Color& color)
{
    auto background = ui::View::make(cell.bounds());
    background->setBackgroundColor(color);
    cell.setSelectedBackgroundView(background);
}

}  // namespace ovl
