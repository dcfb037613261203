/*
 * Turns a press into a selection message and leaves the visible switch to whoever handles it.
 * RadioButtonSet answers the selected message by toggling its buttons on or off.
 */
#include "lmcode/source/radio_button.h"

#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"

namespace lm::UI {

RadioButton::RadioButton()
{
    toggleMode = true;
}

void RadioButton::eventHandler(Event& event)
{
    if (event.type != LM_MOUSE_DOWN_INSIDE_EVENT && event.type != LM_TOUCH_BEGAN_INSIDE_EVENT) {
        return;
    }
    if (!selected) {
        // Set here because RadioButtonSet::select clears this flag on the other buttons but does
        // not set it on the chosen one. A second press then takes the else branch.
        selected = true;
        sendSelectedMessage();
    } else {
        sendSelectedPressedMessage();
    }
}

RadioButton* RadioButton::setPressedFillColor(const Color& color)
{
    pressedFillColor = color;
    if (selected) {
        background->fillColor = color;
    }
    return this;
}

RadioButton* RadioButton::setNormalFillColor(const Color& color)
{
    fillColor = color;
    updateState();
    return this;
}

void RadioButton::sendSelectedMessage()
{
    MessageCenter::broadcastMessage(UI_RADIO_BUTTON_SELECTED_MESSAGE, this, Dictionary());
}

void RadioButton::sendSelectedPressedMessage()
{
    MessageCenter::broadcastMessage(UI_RADIO_BUTTON_SELECTED_PRESSED_MESSAGE, this, Dictionary());
}

}  // namespace lm::UI
