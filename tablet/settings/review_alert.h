#pragma once

#include <string>

#include "platform/ui/view_controller.h"

// The settings menu's review prompt: an alert with "Cancel" (index 0) and
// "OK" (index 1); OK opens the application's store page. A child of the
// window's root controller while its alert shows; the answer removes it.
class OVLAlertViewController : public ui::ViewController {
public:
    std::string alertTitle;
    std::string alertMessage;

    void showAlert();
    // Acts on the first answer only.
    void alertViewClickedButtonAtIndex(int buttonIndex);

private:
    bool answered_ = false;
};
