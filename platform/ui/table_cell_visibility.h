#pragma once

#include <optional>

#include "platform/ui/table_view.h"

namespace ovl {

// Whether the cell's frame, taken from the table view's coordinates into
// its superview's, lies completely inside the table view's frame.
bool ovl_isDisplayingCompleteCell(ui::TableView& tableView, const ui::TableViewCell& cell);

// The index path of the first of the table's visible cells (in the table's
// order) that is completely displayed, or none.
std::optional<ui::IndexPath> ovl_indexPathOfFirstCompletelyDisplayedCell(ui::TableView& tableView);

}  // namespace ovl
