/*
 * Builds a button from two complete looks, each an arrow with a label, and lets the base class
 * switch between them. The pressed look is copied from the normal one, so both share the same
 * layout and a new text has to go to both labels.
 */
#include "tablet/core/back_button.h"

#include "lmcode/source/rect_shape.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/text_box.h"
#include "tablet/core/bundle_path.h"
#include "tablet/core/button_looks.h"
#include "tablet/data/globals.h"

namespace OVL {

BackButton::BackButton(const std::string& label)
{
    auto* arrow = new lm::RectShape(lm::FilePath(bundlePath("images/1_Global/back-arrow.png")), 0, 0, 1);
    arrow->fillColor = mediumGrey;
    arrow->position = lm::Point(0.0f, 3.0f, 0.0f);

    labelBox = new lm::TextBox(200);
    labelBox->setFont(lm::getFont(lm::FilePath(bundlePath(medium15.file)), 0), "");
    labelBox->setTextSize(medium15.size);
    labelBox->textColor = yellow;
    labelBox->useTextBounds(true);
    labelBox->setText(label);
    labelBox->doLayout();
    labelBox->position = lm::Point(arrow->getWidth() + 7.0f, 0.0f, 0.0f);

    normalContent = new lm::Object();
    normalContent->addChild(arrow);
    normalContent->addChild(labelBox);

    // Copied after the normal look is laid out, so the pressed parts take over its positions and
    // font and need only the white colour.
    auto* pressedArrow = static_cast<lm::RectShape*>(arrow->copy());
    pressedArrow->fillColor = white;
    pressedLabelBox = static_cast<lm::TextBox*>(labelBox->copy());
    pressedLabelBox->textColor = white;
    pressedLabelBox->doLayout();
    pressedContent = new lm::Object();
    pressedContent->addChild(pressedArrow);
    pressedContent->addChild(pressedLabelBox);

    setImage(normalContent);
    setPressedImage(pressedContent);
    setPadding(float(paddingSize));
    // The height is read once the images and padding are set. On a screen 768 high, a button 40
    // high is placed at y 728.
    position = lm::Point(0.0f, float(screenHeight) - getHeight(), 0.0f);
}

BackButton::~BackButton()
{
    deleteDetachedLooks(*this);
}

void BackButton::setLabel(const std::string& text)
{
    for (lm::TextBox* box : {labelBox, pressedLabelBox}) {
        box->setText(text);
        box->doLayout();
    }
    // The same contents are set again so that the button measures them with the new text.
    setImage(normalContent);
    setPressedImage(pressedContent);
}

void BackButton::setLabelColor(const lm::Color& color)
{
    labelBox->textColor = color;
}

}  // namespace OVL
