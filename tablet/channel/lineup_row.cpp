/*
 * Lays out one lineup row around a borrowed bubble and turns its touches into lineup messages.
 * attachBubble starts a glide, and until its completion message sets placed, showRow and hideRow
 * do nothing and setExpansion only stores its value. The first showRow after that builds the
 * texts. From then on setExpansion derives the scales, positions and opacities of the parts from
 * one number, which the owner may send on every frame.
 */
#include "tablet/channel/lineup_row.h"

#include <cmath>

#include "lmcode/source/easing.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/channel/info_button.h"
#include "tablet/channel/item.h"
#include "tablet/channel/item_texts.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"

namespace OVL::LiveLayer::LineupView {

const std::string lineupItemReleasedMessage = "LIVE_LAYER_LINEUP_ITEM_RELEASED_MESSAGE";
const std::string lineupItemInfoToggledOnMessage = "LIVE_LAYER_LINEUP_ITEM_INFO_TOGGLED_ON_MESSAGE";
const std::string lineupItemInfoToggledOffMessage = "LIVE_LAYER_LINEUP_ITEM_INFO_TOGGLED_OFF_MESSAGE";

namespace {

const std::string kGlideMessage = "LIVE_LAYER_SCROLLER_ITEM_TWEEN_COMPLETE_MESSAGE";
const std::string kToggledOffMessage = "UI_BUTTON_TOGGLED_OFF_MESSAGE";
const std::string kToggledOnMessage = "UI_BUTTON_TOGGLED_ON_MESSAGE";
constexpr int kTextWidth = 450;
constexpr float kSubtitleGap = 15;
constexpr float kNumberGap = 15;
constexpr float kBubbleGap = 20;
const lm::Color kGrey6(0.6f, 0.6f, 0.6f, 1);
const lm::Color kGrey8(0.8f, 0.8f, 0.8f, 1);
const lm::Color kRuleGrey(0x35 / 255.0f, 0x35 / 255.0f, 0x35 / 255.0f, 1);

// A text box as wide as its text.
lm::TextBox* fittedText(const FontSpec& font, const lm::Color& color, const std::string& text)
{
    // The box is laid out here because callers read its width and height straight away to position
    // it.
    lm::TextBox* box = Browse::makeTextBox(1000, font, color, text);
    box->useTextBounds(true);
    box->doLayout();
    return box;
}

void fadeIn(lm::Object& object, float duration)
{
    object.alpha = 0;
    Browse::tweenFloat(object.alphaTween, 1, duration);
}

}  // namespace

// The index counts from 0, while the texts show index + 1. The fills have zero alpha, so the
// button takes touches without being seen.
Item::Item(int index) : index_(index)
{
    setFillColor(lm::Color(1, 0, 0, 0));
    setPressedFillColor(lm::Color(1, 0, 0, 0));
    if (background != nullptr) background->fillColor = lm::Color(1, 0, 0, 0);
    label->visible = false;
    setPadding(0);
}

Item::~Item()
{
    // The bubble can outlive the row, and its tween would otherwise notify a deleted object. This
    // works after detachBubble too, because that leaves bubble_ set.
    if (bubble_ != nullptr) bubble_->positionTween.setNotification(nullptr, "");
}

// Reparents the bubble and glides it to the place that setExpansion would give it, so nothing
// jumps when the row takes over. A bubble already in selected mode keeps its mode and full size;
// any other is first shrunk to the collapsed scale.
void Item::attachBubble(LiveLayer::Item* item)
{
    bubble_ = item;
    item->hideInfo(false);
    addChild(item);
    const bool selectedInExplore = item->mode() == kSelectedMode;
    if (!selectedInExplore) {
        item->setMode(kLineupMode, false, false);
        item->scale = lm::Point(lineupItemMinScale, lineupItemMinScale, 1);
    }
    item->visible = true;
    item->alpha = 1;
    // An earlier tween must end before the new one starts, or it could go on moving the bubble.
    item->positionTween.stop(false);
    const float width = item->getWidth();
    // For a bubble 200 wide the target x is -100 at full size, or -200 * 0.4 / 2 - 20 = -60 when
    // collapsed.
    const lm::Point target = selectedInExplore ? lm::Point(-width / 2, 0, 0)
                                               : lm::Point(-width * lineupItemMinScale / 2 - kBubbleGap, 0, 0);
    Browse::tweenPosition(*item, target, 1.0f);
    item->positionTween.setNotification(this, kGlideMessage);
    lm::MessageCenter::addSubscriber(itemReleasedMessage, this, item);
}

void Item::detachBubble()
{
    // The parent check leaves alone a bubble that has already moved elsewhere. Passing false takes
    // it out without deleting it.
    if (bubble_ != nullptr && bubble_->getParent() == this) removeChild(bubble_, false);
}

// Runs once, from the first showRow, and needs the bubble for the show and for its width.
// Positions set here are starting values: setExpansion, called right after, recomputes those that
// depend on the scale.
void Item::buildTexts()
{
    const Show& show = *bubble_->show();
    panel = new lm::Object();
    titleText = Browse::makeTextBox(kTextWidth, light29, lm::Color::white, show.title);
    titleText->setLeading(0.85f);
    titleText->doLayout();
    infoButton_ = makeInfoButton();
    lm::MessageCenter::addSubscriber(kToggledOffMessage, this, infoButton_);
    lm::MessageCenter::addSubscriber(kToggledOnMessage, this, infoButton_);
    const unsigned lines = titleText->getNumLines();
    // The info button follows the end of the title's last line; a title without lines gives an
    // empty rectangle, which puts the button at the title's start.
    const lm::Rect last = lines > 0 ? titleText->getBoundsForLine(lines - 1) : lm::Rect();
    infoButton_->position = lm::Point(std::trunc(titleText->position.x + last.width),
                                      std::trunc(titleText->position.y + last.y) - 2, 0);
    subtitle = Browse::makeTextBox(kTextWidth, book14, kGrey6, rowSubtitleText(show));
    subtitle->position.y = titleText->position.y + titleText->getHeight() + kSubtitleGap;
    panel->addChild(titleText);
    panel->addChild(infoButton_);
    panel->addChild(subtitle);
    panel->position = lm::Point(0, -panel->getHeight() / 2, 0);
    fadeIn(*panel, 2.0f);
    addChild(panel);
    if (index_ > 0) {
        rankText = fittedText(book16, kGrey6, "#" + std::to_string(index_ + 1) + " IN YOUR LINEUP");
        rankText->position = lm::Point(0, panel->position.y - rankText->getHeight(), 0);
        // Starts hidden because setExpansion fades it in as the row grows.
        rankText->alpha = 0;
        addChild(rankText);
    }
    numberText = fittedText(book25, kGrey8, std::to_string(index_ + 1));
    // The number stands left of the collapsed bubble: with a bubble 200 wide and a number 20 wide,
    // x is -20 - 80 - 20 - 15 = -135.
    numberText->position = lm::Point(-kBubbleGap - lineupItemMinScale * bubble_->getWidth() - numberText->getWidth() -
                                         kNumberGap,
                                     -numberText->getHeight() / 2, 0);
    addChild(numberText);
    moveChildToBack(numberText);
    if (index_ == 0) {
        startText = addChild(fittedText(book20, kGrey6, "START WITH"));
        rule = addChild(new lm::RectShape(664, 1.5f, 0));
        rule->fillColor = kRuleGrey;
        rule->position.x = -3;
        fadeIn(*startText, 2.0f);
        fadeIn(*rule, 2.0f);
    }
}

// May be called on every frame: it does nothing before the glide ends or while the row is already
// shown. The expansion stored in the meantime is applied at the end, so the row appears at its
// current size.
void Item::showRow()
{
    if (!placed || shown) return;
    if (panel == nullptr) buildTexts();
    visible = true;
    shown = true;
    bubble_->setMode(kLineupMode, false, false);
    bubble_->scale = lm::Point(expansion_, expansion_, 1);
    setExpansion(expansion_);
}

void Item::hideRow()
{
    if (!placed) return;
    visible = false;
    // Clearing shown lets the next showRow put the bubble back into lineup mode.
    shown = false;
    bubble_->setMode(kFloatingMode, true, false);
}

void Item::setExpansion(float e)
{
    expansion_ = e;
    if (!placed || panel == nullptr) return;
    // Maps the scale range 0.4 to 1 onto 0 to 1: e = 0.7 gives t = 0.5.
    const float t = (e - lineupItemMinScale) / (1 - lineupItemMinScale);
    panel->scale = lm::Point(e, e, 1);
    // The scale is set first because the scaled height depends on it; half of that height keeps
    // the panel centred on the row's origin.
    panel->position = lm::Point(0, -panel->getScaledHeight() / 2, 0);
    // The subtitle also inherits the panel's scale, so this makes it shrink less than the title:
    // at e = 0.4 it ends up at 0.4 * 1.6 = 0.64.
    subtitle->scale = lm::Point(2 - e, 2 - e, 1);
    infoButton_->alpha = t;
    // Fully opaque at 0.4, half at 0.475 and gone at 0.55; beyond that the value is negative.
    numberText->alpha = (lineupItemMinScale + 0.15f - e) / 0.15f;
    bubble_->scale = lm::Point(e, e, 1);
    // The gap to the bubble closes as the row grows: 20 at e = 0.4, 10 at 0.7 and 0 at 1.
    bubble_->position.x = -bubble_->getScaledWidth() / 2 - (kBubbleGap - kBubbleGap * t);
    if (startText != nullptr) {
        startText->scale = lm::Point(e, e, 1);
        startText->position = lm::Point(0, std::trunc(panel->position.y - startText->getScaledHeight()), 0);
        rule->scale = lm::Point(e, e, 1);
        rule->position = lm::Point(bubble_->position.x - bubble_->getScaledWidth() / 2, 100 * e + 10, 0);
    }
    if (rankText != nullptr) {
        rankText->position.y = std::trunc(panel->position.y - rankText->getHeight() - 5);
        rankText->alpha = t;
    }
}

// Converts the button's place from the scaled panel's space to the row's. Before the texts exist
// it gives the default point.
lm::Point Item::infoButtonPosition() const
{
    return infoButton_ != nullptr ? objectToLocal(*panel, infoButton_->position) : lm::Point();
}

void Item::update()
{
    if (!placed || background == nullptr) return;
    // Hidden while the bounds are measured, so that the background's previous size does not count
    // towards them.
    background->visible = false;
    const lm::Rect bounds = getBounds();
    background->position = lm::Point(bounds.x, bounds.y, 0);
    background->reshape(bounds.width, bounds.height, 0);
    background->visible = true;
}

void Item::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    if (message == kGlideMessage) {
        placed = true;
    } else if (message == kToggledOffMessage) {
        lm::MessageCenter::broadcastMessage(lineupItemInfoToggledOffMessage);
    } else if (message == kToggledOnMessage) {
        lm::MessageCenter::broadcastMessage(lineupItemInfoToggledOnMessage);
    } else if (message == itemReleasedMessage) {
        if (!touchIsTap) return;
        // The order matters to the lineup view. For a bubble in an unselected row the first
        // message is ignored and the second selects the row; the other way round, one tap would
        // select the row and also play the lineup.
        lm::MessageCenter::broadcastMessage(lineupItemReleasedMessage, this);
        sendReleasedMessage();
    } else {
        lm::UI::Button::messageHandler(message, dictionary, sender);
    }
}

}  // namespace OVL::LiveLayer::LineupView
