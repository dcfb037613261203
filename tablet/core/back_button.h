#pragma once

#include <string>

#include "lmcode/source/button.h"
#include "lmcode/source/color.h"

namespace lm {
class TextBox;
}

namespace OVL {

// The back arrow with a text label in the bottom-left corner of the browsing,
// settings and show-page scenes: a grey arrow and a yellow label, both white
// while pressed. Its owner listens for its released message and goes back.
class BackButton : public lm::UI::Button {
public:
    explicit BackButton(const std::string& label);
    // Deletes whichever of its two looks is not attached at the moment.
    ~BackButton() override;

    // Both looks take the text; the button takes the new size and keeps its place.
    void setLabel(const std::string& text);
    // The normal label only; the pressed one stays white.
    void setLabelColor(const lm::Color& color);

    int paddingSize = 10;
    lm::Object* normalContent = nullptr;
    lm::Object* pressedContent = nullptr;
    lm::TextBox* labelBox = nullptr;
    lm::TextBox* pressedLabelBox = nullptr;
};

}  // namespace OVL
