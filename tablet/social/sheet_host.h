#pragma once

#include <memory>

#include "platform/ui/view_controller.h"

namespace OVL::Social {

// What the three share channels have in common: a view controller with no
// view of its own to show (an empty view of no size), a child of the key
// window's root view controller, from which it presents the platform's
// sheets. It joins the root that is current at each presentation, so a
// sheet is never presented from a controller outside every window.
class SheetHost : public ui::ViewController {
public:
    void loadView() override;
    unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskAll; }

    // Joins the current root view controller when it is not its child yet.
    void attachToRoot();

protected:
    // Presents the sheet over the window, animated. Without a window, or
    // while another sheet of this channel shows, the sheet is dropped
    // (logged) and false is answered.
    bool presentSheet(const std::shared_ptr<ui::ViewController>& sheet);

    template <typename Self>
    std::weak_ptr<Self> weakSelf(Self* self)
    {
        return std::static_pointer_cast<Self>(self->shared_from_this());
    }
};

}  // namespace OVL::Social
