/*
 * Finds cells that lie wholly inside the table's frame, comparing both in the superview's
 * coordinates; touching edges count as inside.
 */
#include "platform/ui/table_cell_visibility.h"

namespace ovl {

bool ovl_isDisplayingCompleteCell(ui::TableView& tableView, const ui::TableViewCell& cell)
{
    const auto superview = tableView.superview();
    const ui::Rect frame = tableView.convertRectTo(cell.frame(), superview.get());
    const ui::Rect table = tableView.frame();
    return frame.minX() >= table.minX() && frame.minY() >= table.minY() && frame.maxX() <= table.maxX() &&
           frame.maxY() <= table.maxY();
}

std::optional<ui::IndexPath> ovl_indexPathOfFirstCompletelyDisplayedCell(ui::TableView& tableView)
{
    // visibleCells() lays the table out first, so the index path looked up for a match comes from
    // the current rows.
    for (const auto& cell : tableView.visibleCells()) {
        if (ovl_isDisplayingCompleteCell(tableView, *cell)) return tableView.indexPathForCell(cell.get());
    }
    return std::nullopt;
}

}  // namespace ovl
