/*
 * A bubble that confirms an added favorite and offers a link to the videos. The link is a button
 * whose normal and pressed images are small groups of text and arrow. The popup listens for the
 * link's release and passes it on as its own message, so that listeners need to know only the
 * popup.
 */
#include "tablet/browse/favorite_popup.h"

#include "lmcode/source/button.h"
#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/text_helpers.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/core/button_looks.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"

namespace OVL {

namespace {

// The link's text with its arrow 10 points after it, in the two colours.
lm::Object* linkLook(const lm::Color& textColor, const lm::Color& arrowColor)
{
    auto* look = new lm::Object();
    // The box is made far wider than the text to keep it on one line. Text bounds then make
    // getWidth give the width of the text, which places the arrow.
    lm::TextBox* text = look->addChild(
        Browse::makeTextBox(1000, OVL::medium15, textColor, lm::toUpperCase("Watch Our Videos")));
    text->useTextBounds(true);
    text->doLayout();
    lm::RectShape* arrow = look->addChild(Browse::makePicture("images/1_Global/forward-arrow.png"));
    arrow->fillColor = arrowColor;
    arrow->position = lm::Point(text->getWidth() + 10.0f, 3.0f, 0.0f);
    return look;
}

}  // namespace

const std::string FavoritePopup::pressedMessage = "OVL_SHOW_PAGE_FAVORITE_POPUP_PRESSED_MESSAGE";

FavoritePopup::FavoritePopup()
{
    bubble = addChild(Browse::makePicture("images/1_Global/favorite_popup_right.png"));
    message = addChild(Browse::makeTextBox(int(bubble->getWidth()) - 2 * inset, OVL::book16, OVL::white,
                                           "Added to Favorites in"));
    message->position = lm::Point(float(inset), 45.0f, 0.0f);

    link = new lm::UI::Button();
    link->label->visible = false;
    link->setFillColor(lm::Color::transparent);
    link->setPressedFillColor(lm::Color::transparent);
    // Each state gets a look of its own, because the colours are fixed when a look is built.
    link->setImage(linkLook(OVL::yellow, OVL::grey));
    link->setPressedImage(linkLook(OVL::white, OVL::white));
    link->setPadding(5.0f);
    // Half of the horizontal padding is taken off, so that the link's text lines up with the
    // message instead of its padded edge.
    link->position = lm::Point(float(inset) - link->getHorizontalPadding() / 2,
                               message->position.y + message->getHeight() + 7.0f, 0.0f);
    addChild(link);
    addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT);
    addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT);
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, link);
}

FavoritePopup::~FavoritePopup()
{
    // Needs the link alive, so it is called here, before the base class is torn down.
    deleteDetachedLooks(*link);
}

void FavoritePopup::eventHandler(lm::Event& event)
{
    // A touch that has turned into a drag lets go of the link, wherever the finger is by then.
    if (event.type == lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT && !OVL::touchIsTap) link->release(false);
}

void FavoritePopup::messageHandler(const std::string& name, const lm::Dictionary&, lm::Object* sender)
{
    if (name == lm::UI::UI_BUTTON_RELEASED_MESSAGE && sender == link)
        lm::MessageCenter::broadcastMessage(pressedMessage, this, lm::Dictionary());
}

}  // namespace OVL
