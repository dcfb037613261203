/*
 * Shows a logo button that asks for a scene change when released and that other code can show or
 * hide by broadcast. Touch events pass through a filter that gives up the press when the finger
 * wanders too far. Fades run on one alpha tween shared by show and hide, and a fading hide makes
 * the logo invisible only when the tween's closing message arrives.
 */
#include "tablet/core/bug.h"

#include <cmath>

#include "lmcode/source/easing.h"
#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "tablet/core/bundle_path.h"
#include "tablet/core/button_looks.h"
#include "tablet/data/globals.h"
#include "tablet/core/touch_flags.h"

namespace OVL {

const std::string bugShowMessage = "OVL_BUG_SHOW_MESSAGE";
const std::string bugHideMessage = "OVL_BUG_HIDE_MESSAGE";

namespace {

lm::RectShape* pictureShape(const std::string& file)
{
    return new lm::RectShape(lm::FilePath(bundlePath(file)), 0, 0, 1);
}

float distance(const lm::Point& a, const lm::Point& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

Bug::Bug()
{
    setImage(pictureShape("images/1_Global/orvandelyte-logo.png"));
    setPressedImage(pictureShape("images/1_Global/orvandelyte-logo-glow.png"));
    setPadding(float(paddingSize));

    addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, this, "", lm::Dictionary());
    addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, this, "", lm::Dictionary());

    // The second argument limits the subscription to this button's own release; the show and hide
    // messages below are taken from any sender.
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, this);
    lm::MessageCenter::addSubscriber(bugShowMessage, this);
    lm::MessageCenter::addSubscriber(bugHideMessage, this);
    lm::MessageCenter::addSubscriber(finishedHidingMessage, this);
}

Bug::~Bug()
{
    deleteDetachedLooks(*this);
}

void Bug::eventHandler(lm::Event& event)
{
    // Disabling stops the handling of touches only; the show and hide messages still work.
    if (!enabled) return;
    switch (event.type) {
    case lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT:
        // Kept for each touch wherever it lands, as the point from which later moves are measured.
        touchStart = event.globalPosition;
        break;
    case lm::LM_TOUCH_BEGAN_INSIDE_EVENT:
    case lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT:
    // A touch the platform took over must not leave the logo pressed for
    // the end of the next touch, wherever that is.
    case lm::LM_TOUCH_CANCELLED_EVENT:
        lm::UI::Button::eventHandler(event);
        break;
    case lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT:
        // Distance is measured in a straight line from the start, not along the path: from (100,
        // 100) to (103, 104) it is 5. The press is given up only when that exceeds tapDistance and
        // touchIsTap is not set.
        if (!touchIsTap && distance(touchStart, event.globalPosition) > tapDistance) release(false);
        break;
    default:
        break;
    }
}

void Bug::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object*)
{
    if (message == lm::UI::UI_BUTTON_RELEASED_MESSAGE) {
        lm::MessageCenter::broadcastMessage(showSceneMessage, this, lm::Dictionary().set("scene", 2));
    } else if (message == bugShowMessage || message == bugHideMessage) {
        // A message without bAnimate switches the logo at once, without a fade.
        const bool animate = dictionary.has("bAnimate") && dictionary.getBool("bAnimate");
        if (message == bugShowMessage) {
            show(animate);
        } else {
            hide(animate);
        }
    } else if (message == finishedHidingMessage) {
        // Reached only through an animated hide; until then the fading logo has to stay visible to
        // be drawn.
        visible = false;
    }
}

void Bug::enable()
{
    enabled = true;
}

void Bug::disable()
{
    enabled = false;
}

void Bug::show(bool animate)
{
    // A hide still fading must not make the logo invisible after this show.
    alphaTween.setNotification(nullptr, "");
    alphaTween.stop(false);
    // Made visible before the fade starts, since a logo left hidden would not show its rising
    // alpha.
    visible = true;
    if (!animate) return;
    alpha = 0.0f;
    alphaTween.reset();
    alphaTween.startValue = 0.0f;
    alphaTween.endValue = 1.0f;
    alphaTween.setTweenFunction(lm::quadOutFunc).setDuration(fadeDuration);
    alphaTween.start();
}

void Bug::hide(bool animate)
{
    if (!animate) {
        visible = false;
        return;
    }
    alphaTween.reset();
    // The fade starts from the present alpha, so a hide that interrupts a show at 0.4 goes down
    // from 0.4 without a jump to full.
    alphaTween.startValue = alpha;
    alphaTween.endValue = 0.0f;
    alphaTween.setTweenFunction(lm::quadOutFunc).setDuration(fadeDuration);
    // The notification goes to this object alone, and show removes it again when it cancels the
    // hide.
    alphaTween.setNotification(this, finishedHidingMessage);
    alphaTween.start();
}

}  // namespace OVL
