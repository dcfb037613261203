/*
 * Builds the menu's row by handing the shared title-row base a font, a text colour and a 20-point
 * inset.
 */
#include "phone/browse/table_of_contents_menu_cell.h"

#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"

namespace ovl {

OVLTableOfContentsMenuTableViewCell::OVLTableOfContentsMenuTableViewCell(std::string reuseIdentifier)
    : OVLTitleRowTableViewCell(std::move(reuseIdentifier), ovlTableOfContentsMenuItemFont(), ovlMenuItemTextColor(),
                               kTitleInset)
{
}

}  // namespace ovl
