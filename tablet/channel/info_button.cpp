/*
 * Builds the button from two pictures of one file, the pressed one tinted to three quarters
 * brightness.
 */
#include "tablet/channel/info_button.h"

#include "lmcode/source/button.h"
#include "lmcode/source/rect_shape.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/channel/owned_looks_button.h"

namespace OVL::LiveLayer {

lm::UI::Button* makeInfoButton()
{
    // A separate picture from the resting one, since a tint on a shared shape would darken both
    // looks.
    auto* pressedInfo = Browse::makePicture("images/1_Global/info.png");
    pressedInfo->fillColor = lm::Color(0.75f, 0.75f, 0.75f, 1.0f);
    auto* button = new OwnedLooksButton<lm::UI::Button>();
    button->setImage(Browse::makePicture("images/1_Global/info.png"));
    button->setPressedImage(pressedInfo);
    button->setPadding(10);
    button->setToggleMode(true);
    return button;
}

}  // namespace OVL::LiveLayer
