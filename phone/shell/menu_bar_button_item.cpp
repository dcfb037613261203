/*
 * Gives a screen its menu button and routes the tap. The item is stored on the controller, so
 * repeated calls return the same object and injection can recognise it in the bar. A tap lets an
 * OVLViewController answer through its virtual method and sends other controllers to showMenu,
 * which climbs the parents to a sliding container.
 */
#include "phone/shell/menu_bar_button_item.h"

#include <algorithm>

#include "phone/shell/ovl_view_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/sliding_view_controller.h"

namespace ovl {

namespace {

constexpr const char* kMenuItemKey = "ovlMenuBarButtonItem";

}  // namespace

ui::BarButtonItemRef ovlMenuBarButtonItem(ui::ViewController& controller)
{
    // The static cast checks nothing, so only a BarButtonItem may be stored under this key.
    if (auto kept = std::static_pointer_cast<ui::BarButtonItem>(controller.associatedObject(kMenuItemKey))) return kept;
    auto normal = ui::Image::named("button_menu");
    auto active = ui::Image::named("button_menu_active");
    auto button = std::make_shared<ui::Button>(ui::ButtonType::Custom);
    // Without a normal image the button gets an empty size instead of reading through a null
    // pointer.
    const ui::Size size = normal ? normal->size() : ui::Size{};
    button->setFrame(ui::Rect::make(2, 0, size.width, size.height));
    button->setClipsToBounds(false);
    button->setImage(normal);
    button->setImage(active, ui::ControlStateHighlighted);
    button->setImage(active, ui::ControlStateSelected);
    // The weak reference avoids a cycle from the controller through its stored item and button
    // back to itself. A tap after the controller has gone does nothing. The controller must
    // already be owned by a shared_ptr for shared_from_this to work.
    std::weak_ptr<foundation::Object> weakController = controller.shared_from_this();
    button->addTarget(
        [weakController](ui::Control&) {
            if (auto c = std::static_pointer_cast<ui::ViewController>(weakController.lock())) {
                ovlMenuBarButtonItemTapped(*c);
            }
        },
        ui::ControlEventTouchUpInside);
    auto item = ui::BarButtonItem::withCustomView(button);
    controller.setAssociatedObject(kMenuItemKey, item);
    return item;
}

void injectOVLMenuBarButtonItem(ui::ViewController& controller)
{
    auto items = controller.navigationItem().rightBarButtonItems();
    auto menu = ovlMenuBarButtonItem(controller);
    // This compares pointers, which works because the item is created once for each controller.
    if (std::find(items.begin(), items.end(), menu) == items.end()) items.push_back(menu);
    controller.navigationItem().setRightBarButtonItems(items, false);
}

void ovlMenuBarButtonItemTapped(ui::ViewController& controller)
{
    if (auto* screen = dynamic_cast<OVLViewController*>(&controller)) {
        screen->ovlMenuBarButtonItemTapped();
    } else {
        showMenu(controller);
    }
}

void showMenu(ui::ViewController& controller)
{
    // The search starts at the controller itself, so a sliding container may be passed directly.
    // Without one in the chain nothing happens.
    for (auto c = std::static_pointer_cast<ui::ViewController>(controller.shared_from_this()); c;
         c = c->parentViewController()) {
        if (auto sliding = std::dynamic_pointer_cast<ui::SlidingViewController>(c)) {
            sliding->anchorTopViewToLeft(true);
            return;
        }
    }
}

}  // namespace ovl
