/*
 * Connects touch up inside to a replaceable handler: the constructor registers one target, and the
 * handler is looked up at each tap, so an empty one makes the tap do nothing.
 */
#include "phone/shell/ovl_button.h"

namespace ovl {

OVLButton::OVLButton(ui::ButtonType type) : Button(type) { initializeOVLButton(); }

void OVLButton::initializeOVLButton()
{
    addTarget([this](ui::Control&) { buttonTapped(); }, ui::ControlEventTouchUpInside);
}

void OVLButton::buttonTapped()
{
    if (buttonHandler_) buttonHandler_(*this);
}

}  // namespace ovl
