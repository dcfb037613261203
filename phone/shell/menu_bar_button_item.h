#pragma once

#include "platform/ui/view_controller.h"

namespace ovl {

// The side-menu button of a screen's navigation bar: one item per screen,
// made on first use ("button_menu", highlighted and selected
// "button_menu_active"); a tap calls the screen's ovlMenuBarButtonItemTapped
// (OVLViewController) or showMenu.
ui::BarButtonItemRef ovlMenuBarButtonItem(ui::ViewController& controller);
// Appends the menu button to the right bar button items unless it is there.
void injectOVLMenuBarButtonItem(ui::ViewController& controller);
void ovlMenuBarButtonItemTapped(ui::ViewController& controller);
// Anchors the top view of the sliding container that holds the screen to
// the left, uncovering the side menu.
void showMenu(ui::ViewController& controller);

}  // namespace ovl
