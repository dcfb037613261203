#pragma once

#include "lmcode/source/button.h"

namespace lm::UI {

// Broadcast by radio buttons with the button as sender and an empty dictionary.
inline constexpr const char* UI_RADIO_BUTTON_SELECTED_MESSAGE = "UI_RADIO_BUTTON_SELECTED_MESSAGE";
inline constexpr const char* UI_RADIO_BUTTON_SELECTED_PRESSED_MESSAGE = "UI_RADIO_BUTTON_SELECTED_PRESSED_MESSAGE";

// A button that stays chosen. A touch going down on it selects it (or, when
// it already is selected, announces that it was pressed again); it never
// presses, releases or sends the button messages. Its look changes only
// when its set toggles it on or off.
class RadioButton : public Button {
public:
    RadioButton();

    void eventHandler(Event& event) override;
    // Also paints the background at once while selected.
    RadioButton* setPressedFillColor(const Color& color) override;

    virtual RadioButton* setNormalFillColor(const Color& color);
    virtual void sendSelectedMessage();
    virtual void sendSelectedPressedMessage();

    // Chosen by a touch and not yet deselected by its set.
    bool selected = false;
};

}  // namespace lm::UI
