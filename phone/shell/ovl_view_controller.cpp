/*
 * Supplies the default answer to a menu tap, opening the side menu through showMenu.
 */
#include "phone/shell/ovl_view_controller.h"

#include "phone/shell/menu_bar_button_item.h"

namespace ovl {

void OVLViewController::ovlMenuBarButtonItemTapped() { showMenu(*this); }

}  // namespace ovl
