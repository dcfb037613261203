/*
 * Keeps a group of radio buttons laid out and exclusively chosen. A touched button broadcasts its
 * selection, messageHandler picks that up and select toggles the group to match. Changes to
 * membership, size, spacing or direction end in doLayout, which recomputes the positions from the
 * first button's size and the spacing.
 */
#include "lmcode/source/radio_button_set.h"

#include <algorithm>

#include "lmcode/source/message_center.h"
#include "lmcode/source/radio_button.h"

namespace lm::UI {

RadioButtonSet::RadioButtonSet()
{
    MessageCenter::addSubscriber(UI_RADIO_BUTTON_SELECTED_MESSAGE, this);
}

void RadioButtonSet::messageHandler(const std::string& message, const Dictionary&, Object* sender)
{
    // The broadcast is not aimed at one set, so membership decides whether it concerns this one.
    // The test also makes the downcast valid, since the list holds RadioButton pointers.
    if (message == UI_RADIO_BUTTON_SELECTED_MESSAGE && hasButton(sender)) {
        select(static_cast<RadioButton*>(sender));
    }
}

void RadioButtonSet::addButtons(const std::vector<RadioButton*>& list)
{
    for (RadioButton* button : list) {
        addButton(button);
    }
    doLayout(false);
}

void RadioButtonSet::addButton(RadioButton* button)
{
    buttons.push_back(button);
    addChild(button);
    // True just for a button added to an empty set, so later additions leave the selection alone.
    doLayout(buttons.size() == 1);
}

void RadioButtonSet::removeButton(RadioButton* button)
{
    const auto found = std::find(buttons.begin(), buttons.end(), button);
    if (found != buttons.end()) {
        buttons.erase(found);
        removeChild(button, false);
        // Avoids keeping a pointer to a button the set has let go; no other button is chosen in
        // its place.
        if (selectedButton == button) {
            selectedButton = nullptr;
        }
    }
    doLayout(false);
}

void RadioButtonSet::setSelectedFillColor(const Color& color)
{
    for (RadioButton* button : buttons) {
        button->setPressedFillColor(color);
    }
}

void RadioButtonSet::setNormalFillColor(const Color& color)
{
    for (RadioButton* button : buttons) {
        button->setNormalFillColor(color);
    }
}

void RadioButtonSet::setButtonWidth(float width)
{
    for (RadioButton* button : buttons) {
        button->setWidth(width);
    }
    doLayout(false);
}

void RadioButtonSet::setButtonHeight(float height)
{
    for (RadioButton* button : buttons) {
        button->setHeight(height);
    }
    doLayout(false);
}

void RadioButtonSet::setButtonSize(float width, float height)
{
    for (RadioButton* button : buttons) {
        button->setSize(width, height);
    }
    doLayout(false);
}

void RadioButtonSet::setSpacing(int newSpacing)
{
    spacing = newSpacing;
    doLayout(false);
}

void RadioButtonSet::setVertical(bool on)
{
    vertical = on;
    doLayout(false);
}

void RadioButtonSet::select(RadioButton* button)
{
    if (!hasButton(button)) {
        return;
    }
    for (RadioButton* each : buttons) {
        if (each == button) {
            selectedButton = each;
            each->toggleOn();
        } else {
            each->toggleOff();
            // Cleared so that the next touch on this button announces a selection again rather
            // than a repeated press.
            each->selected = false;
        }
    }
}

void RadioButtonSet::doLayout(bool selectFirst)
{
    if (buttons.empty()) {
        return;
    }
    const float s = getSpacing();
    const float w0 = buttons.front()->getWidth();
    const float h0 = buttons.front()->getHeight();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const float step = float(i);
        // With spacing 5 and a first button 100 wide, a row places x at 5, 110 and 215, with y at
        // 5.
        buttons[i]->position = vertical ? Point(s, s + step * (h0 + s), 0) : Point(s + step * (w0 + s), s, 0);
    }
    if (selectFirst) {
        buttons.front()->toggleOn();
        selectedButton = buttons.front();
    }
}

bool RadioButtonSet::hasButton(const Object* button) const
{
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

}  // namespace lm::UI
