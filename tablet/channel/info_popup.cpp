/*
 * Builds the frame and the text boxes once, then refits them for each show. setShow stacks the
 * texts downwards, each placed from the measured height of the one above, and ends with
 * layoutFrame, which stretches the frame to the description's bottom. Sizes such as frameBottom
 * therefore fit the text only after setShow.
 */
#include "tablet/channel/info_popup.h"

#include "lmcode/source/event.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/channel/item_texts.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"

namespace OVL::LiveLayer {

namespace {

constexpr int kExploreWidth = 425;
constexpr int kLineupWidth = 405;
constexpr float kPadding = 25;
constexpr float kMargin = 20;
constexpr float kTopOffset = 16;
constexpr float kRuleGap = 15;
constexpr float kDescriptionGap = 9;
constexpr float kArrowStretch = 60;
const lm::Color kGrey6(0.6f, 0.6f, 0.6f, 1);
const lm::Color kGrey8(0.8f, 0.8f, 0.8f, 1);
const lm::Color kRuleGrey(0x35 / 255.0f, 0x35 / 255.0f, 0x35 / 255.0f, 1);

}  // namespace

// The kind must be 0 or 1: the constructor tests for 0 and layoutFrame for 1, so another value
// would mix the two frames. For kind 0, secondMiddle and arrow stay null.
InfoPopup::InfoPopup(int kind) : kind_(kind), width_(kind == 0 ? kExploreWidth : kLineupWidth)
{
    auto* frame = addChild(new lm::Object());
    if (kind_ == 0) {
        top = frame->addChild(Browse::makePicture("images/1_Global/popup_top.png"));
        middle = frame->addChild(Browse::makePicture("images/1_Global/popup_mid.png"));
        bottom = frame->addChild(Browse::makePicture("images/1_Global/popup_btm_right.png"));
    } else {
        top = frame->addChild(Browse::makePicture("images/7_Create/popup_lineup_top.png"));
        middle = frame->addChild(Browse::makePicture("images/7_Create/popup_lineup_middle.png"));
        bottom = frame->addChild(Browse::makePicture("images/7_Create/popup_lineup_bottom.png"));
        secondMiddle = frame->addChild(Browse::makePicture("images/7_Create/popup_lineup_middle.png"));
        arrow = frame->addChild(Browse::makePicture("images/7_Create/popup_lineup_arrow.png"));
    }
    // For the Explore kind the text width is 425 - 40 = 385, and the texts start at x = 20 + 25 =
    // 45.
    const int inner = width_ - 2 * int(kMargin);
    const float x = kMargin + kPadding;
    title = addChild(Browse::makeTextBox(inner, book25, lm::Color::white));
    title->setLeading(0.9f);
    title->position = lm::Point(x, kTopOffset + kPadding, 0);
    rule = addChild(new lm::RectShape(float(inner), 1, 0));
    rule->fillColor = kRuleGrey;
    rule->position.x = x;
    subtitle = addChild(Browse::makeTextBox(inner, book15, kGrey8));
    subtitle->position.x = x;
    description = addChild(Browse::makeTextBox(inner, book16, kGrey6));
    description->setLeading(1.1f);
    description->position.x = x;
    addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, this);
}

// The order matters: each text is set and laid out before its height places the next one, and the
// frame comes last because it needs the description's final height.
void InfoPopup::setShow(const Show& show)
{
    title->setText(show.title);
    title->doLayout();
    rule->position.y = title->position.y + title->getHeight() + kRuleGap;
    subtitle->position.y = rule->position.y + rule->getHeight() + kRuleGap;
    subtitle->setText(popupSubtitleText(show));
    subtitle->doLayout();
    description->position.y = subtitle->position.y + subtitle->getHeight() + kDescriptionGap;
    description->setText(show.description);
    description->doLayout();
    layoutFrame();
}

void InfoPopup::layoutFrame()
{
    const float textBottom = description->position.y + description->getHeight();
    middle->position.y = top->getHeight();
    if (kind_ == 1) {
        // The two middle pieces share the height left by the arrow and the bottom; the lower one
        // gets 60 more, which puts the arrow above the centre. With text ending at 300, top 20,
        // arrow 40 and bottom 20, m is 120: the arrow lands at 140, the lower piece runs from 180
        // to 360 and the frame ends at 380.
        const float m = (textBottom - top->position.y - arrow->getHeight() - bottom->getHeight()) / 2;
        middle->reshape(middle->getWidth(), m, 0);
        secondMiddle->reshape(middle->getWidth(), m + kArrowStretch, 0);
        arrow->position.y = middle->position.y + middle->getHeight();
        secondMiddle->position.y = arrow->position.y + arrow->getHeight();
        bottom->position.y = secondMiddle->position.y + secondMiddle->getHeight();
    } else {
        // With text ending at 300, top 20 and bottom 60, the middle is 300 - 30 + 20 = 290 high,
        // so the bottom piece starts at 310.
        middle->reshape(middle->getWidth(), textBottom - top->position.y - bottom->getHeight() / 2 + 20, 0);
        bottom->position.y = middle->position.y + middle->getHeight();
    }
}

float InfoPopup::frameBottom() const { return bottom->position.y + bottom->getHeight(); }

}  // namespace OVL::LiveLayer
