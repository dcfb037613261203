#pragma once

#include "services/app/segue_block_screen.h"

namespace ovl {

// Base of the phone screens: a segue-block screen with the menu button.
class OVLViewController : public OVLSegueBlockScreen {
public:
    // The menu button's action; a screen may do its own work first.
    virtual void ovlMenuBarButtonItemTapped();
};

}  // namespace ovl
