/*
 * Draws a topic label that can be pressed and dragged, and reports those touches as messages with
 * the touch position. The state decides the colours, whether the close icon shows and whether
 * touches count. Press and drag messages go out from the event handler, while a release is only
 * noted there and sent by the next update.
 */
#include "tablet/channel/tag.h"

#include <algorithm>
#include <cctype>

#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/data/globals.h"

namespace OVL::LiveLayer {

const std::string tagPressedMessage = "LIVE_LAYER_TAG_PRESSED";
const std::string tagDraggedMessage = "LIVE_LAYER_TAG_DRAGGED";
const std::string tagReleasedMessage = "LIVE_LAYER_TAG_RELEASED";

namespace {

constexpr int kLabelWidth = 221;
constexpr float kLabelPadding = 9;
const lm::Color kPressedGrey(0.8f, 0.8f, 0.8f, 1.0f);

std::string upperCase(std::string text)
{
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

}  // namespace

// The topic keeps the name as given; only the label is in capitals. setState comes last because it
// uses the parts made before it.
Tag::Tag(const std::string& name) : topic(name)
{
    touchFrame = addChild(new lm::RectShape(10, 10, 0));
    touchFrame->fillColor = lm::Color(1, 0, 0, 0);
    label = Browse::makeTextBox(kLabelWidth, medium15, lm::Color::white, upperCase(name));
    label->useTextBounds(true);
    label->doLayout();
    labelBackground = addChild(
        new lm::RectShape(label->getWidth() + 2 * kLabelPadding, label->getHeight() + 2 * kLabelPadding, 0));
    labelBackground->fillColor = lm::Color(0, 1, 0, 0);
    label->position.y = labelBackground->getHeight() / 2 - label->getHeight() / 2 - 3;
    addChild(label);
    closeIcon = addChild(Browse::makePicture("images/7_Create/close.png"));
    closeIcon->position.y = -5;
    addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, this);
    addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, this);
    addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, this);
    setState(kInListTag);
}

void Tag::setState(int newState)
{
    if (newState == state_) return;
    const bool chosen = newState == kChosenTag || newState == kLockedTag;
    touchFrame->visible = chosen;
    closeIcon->visible = newState == kChosenTag;
    if (newState == kInListTag) label->textColor = lm::Color::white;
    if (chosen) label->textColor = color_;
    state_ = newState;
    // Runs after the icon's visibility is set, because layout reads it.
    layout();
}

// Recolours the label at once in any state and is remembered for when the tag is chosen or locked.
void Tag::setColor(const lm::Color& newColor)
{
    color_ = newColor;
    label->textColor = newColor;
}

float Tag::labelX() const { return label->position.x; }

// In the list only the label's background counts, so the other parts do not affect the spacing.
float Tag::height() const { return state_ == kInListTag ? labelBackground->getHeight() : getHeight(); }

void Tag::layout()
{
    const float backgroundHeight = labelBackground->getHeight();
    if (closeIcon->visible) {
        closeIcon->position.x = float(kLabelWidth) - closeIcon->getWidth();
        closeIcon->position.y = backgroundHeight / 2 - closeIcon->getHeight() / 2;
    }
    // The frame reaches 5 past the icon: an icon 20 wide sits at 201, so the frame is 226 wide.
    touchFrame->reshape(closeIcon->position.x + closeIcon->getWidth() + 5, backgroundHeight, 0);
}

void Tag::showPressed(bool pressed)
{
    if (state_ == kInListTag) {
        label->textColor = pressed ? kPressedGrey : lm::Color::white;
    } else if (state_ == kChosenTag) {
        label->textColor = pressed ? lm::Color::white : color_;
        // The icon returns to grey, not to the tag's own colour.
        closeIcon->fillColor = pressed ? lm::Color::white : kPressedGrey;
    }
}

void Tag::eventHandler(lm::Event& event)
{
    if (state_ == kLockedTag) return;
    touchPoint = event.globalPosition;
    const lm::Dictionary dictionary = lm::Dictionary().set("touchPos", touchPoint);
    if (event.type == lm::LM_TOUCH_BEGAN_INSIDE_EVENT) {
        lm::MessageCenter::broadcastMessage(tagPressedMessage, this, dictionary);
        showPressed(true);
        dragging = true;
    } else if (event.type == lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT) {
        // Moves and ends arrive from the whole screen, so dragging picks out touches that began on
        // this tag.
        if (dragging) lm::MessageCenter::broadcastMessage(tagDraggedMessage, this, dictionary);
    } else if (event.type == lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT) {
        if (dragging) {
            showPressed(false);
            releasePending = true;
        }
        dragging = false;
    }
}

void Tag::update()
{
    if (!releasePending) return;
    // Cleared before the broadcast, so each release is reported once even if a receiver causes
    // another update.
    releasePending = false;
    lm::MessageCenter::broadcastMessage(tagReleasedMessage, this, lm::Dictionary().set("touchPos", touchPoint));
}

}  // namespace OVL::LiveLayer
