/*
 * Gives a table a clear background and no lines between rows.
 */
#include "phone/browse/screen_table_style.h"

namespace ovl {

void applyOVLScreenTableStyle(ui::TableView& table)
{
    table.setBackgroundColor(ui::Color::clear());
    table.separatorStyle = ui::TableViewCellSeparatorStyle::None;
}

}  // namespace ovl
