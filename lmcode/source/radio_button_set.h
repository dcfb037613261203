#pragma once

#include <vector>

#include "lmcode/source/color.h"
#include "lmcode/source/object.h"

namespace lm::UI {

class RadioButton;

// Lays radio buttons out in a row (or a column), every one at the first
// button's size, and keeps one of them selected: a button that announces
// its selection becomes the set's selected button and every other one is
// deselected. The buttons are children of the set, which owns them.
class RadioButtonSet : public Object {
public:
    RadioButtonSet();

    void eventHandler(Event&) override {}
    void messageHandler(const std::string& message, const Dictionary& dictionary, Object* sender) override;

    virtual void addButtons(const std::vector<RadioButton*>& list);
    // The first button added is shown selected.
    virtual void addButton(RadioButton* button);
    // Detaches without deleting.
    virtual void removeButton(RadioButton* button);
    virtual void setSelectedFillColor(const Color& color);
    virtual void setNormalFillColor(const Color& color);
    virtual void setButtonWidth(float width);
    virtual void setButtonHeight(float height);
    virtual void setButtonSize(float width, float height);
    virtual void setSpacing(int newSpacing);
    virtual float getSpacing() const { return float(spacing); }
    virtual void setVertical(bool on);
    // Nothing unless the button is in the set.
    virtual void select(RadioButton* button);
    // Places the buttons; selectFirst toggles the first one on and makes it
    // the selected button (its own selected flag stays as it is).
    virtual void doLayout(bool selectFirst);
    virtual bool hasButton(const Object* button) const;

    std::vector<RadioButton*> buttons;
    RadioButton* selectedButton = nullptr;
    int spacing = 5;
    bool vertical = false;
};

}  // namespace lm::UI
