/*
 * Wipes the menu in and out by tweening the width of a mask while the alpha fades alongside.
 * update applies the current width to the mask shape, and the message sent at the end of a hide
 * finally turns the menu invisible.
 */
#include "tablet/browse/find_a_show_menu.h"

#include "lmcode/source/button.h"
#include "lmcode/source/geometry_mask.h"
#include "lmcode/source/rect_shape.h"
#include "tablet/browse/browse_parts.h"

namespace OVL::FindAShow {

const std::string Menu::hideFinishedMessage = "MENU_HIDE_ANIMATION_FINISHED_MESSAGE";

Menu::Menu()
{
    maskShape = new lm::RectShape(0.0f, float(maskHeight), 0.0f);
    maskShape->position.y = -float(entryPadding);
    mask_ = std::make_unique<lm::GeometryMask>(maskShape, true, false);
    addModifier(mask_.get());
}

Menu::~Menu()
{
    // mask_ is destroyed right after this body and before the base class, so the modifier must
    // come off first.
    removeModifier(mask_.get(), false);
}

void Menu::update()
{
    maskWidthTween.update();
    maskShape->reshape(maskWidth, float(maskHeight), 0.0f);
}

void Menu::show()
{
    // Without entries there is no last button to measure, and the menu stays as it is.
    if (entries.empty()) return;
    visible = true;
    const lm::UI::Button* last = entries.back();
    // Drops the notification of an earlier hide; otherwise the end of this reveal would make the
    // menu invisible.
    maskWidthTween.setNotification(nullptr, "");
    Browse::tweenFloat(maskWidthTween, float(int(last->position.x + last->getWidth())), 0.5f);
    Browse::tweenFloat(alphaTween, 1.0f, 0.5f);
}

void Menu::hide()
{
    Browse::tweenFloat(maskWidthTween, 0.0f, 0.5f);
    maskWidthTween.setNotification(this, hideFinishedMessage);
    Browse::tweenFloat(alphaTween, 0.0f, 0.5f);
}

void Menu::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    if (message == hideFinishedMessage) {
        visible = false;
        return;
    }
    ShowScroller::Menu::messageHandler(message, dictionary, sender);
}

}  // namespace OVL::FindAShow
