/*
 * Keeps the list of chosen tags, the panel's vertical layout and the mode toggle in step, and
 * tells the rest of the program by broadcast. Adding or releasing a tag changes chosenTags and
 * tagsHolder_ together, restacks the tags, then runs layout, which places what lies below from
 * measured heights. Tags and toggle buttons report back through messageHandler, which locks or
 * frees the tags before passing the news on.
 */
#include "tablet/channel/hud.h"

#include <algorithm>
#include <cmath>

#include "lmcode/source/easing.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/radio_button.h"
#include "lmcode/source/radio_button_set.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/channel/owned_looks_button.h"
#include "tablet/channel/tag.h"
#include "tablet/core/analytics.h"
#include "tablet/data/globals.h"

namespace OVL::LiveLayer {

const std::string hudTagReleasedMessage = "OVL_LIVE_LAYER_HUD_TAG_RELEASED_MESSAGE";
const std::string viewLineupPressedMessage = "OVL_LIVE_LAYER_VIEW_LINEUP_PRESSED_MESSAGE";
const std::string returnToTopicsMessage = "OVL_LIVE_LAYER_RETURN_TO_TOPICS_MESSAGE";

namespace {

const std::string kClearHistoryMessage = "SETTINGS_CLEAR_HISTORY_MESSAGE";
constexpr float kSpacing = 19;
constexpr float kRowGap = 4;
constexpr float kContentTop = 99;
const lm::Color kRuleGrey(0x35 / 255.0f, 0x35 / 255.0f, 0x35 / 255.0f, 1);
const lm::Color kStatisticGrey(0.8f, 0.8f, 0.8f, 1);
const char* const kRowLabels[3] = {" shows matched", " total videos", " running time"};

lm::Object* holderWithRule(float ruleY)
{
    auto* holder = new lm::Object();
    auto* rule = holder->addChild(new lm::RectShape(HUD::kWidth, 1, 0));
    rule->fillColor = kRuleGrey;
    rule->position.y = ruleY;
    return holder;
}

lm::UI::RadioButton* toggleButton(const std::string& name)
{
    auto* button = new OwnedLooksButton<lm::UI::RadioButton>();
    button->setImage(Browse::makePicture("images/7_Create/toggle_" + name + "_off.png"));
    button->setPressedImage(Browse::makePicture("images/7_Create/toggle_" + name + "_on.png"));
    button->setAutoSize(true);
    button->setPadding(0);
    return button;
}

}  // namespace

HUD::HUD()
{
    title = addChild(Browse::makeTextBox(400, light38, lm::Color::white, "YOUR CHANNEL"));
    tagsHolder_ = addChild(holderWithRule(0));
    statisticsHolder_ = addChild(holderWithRule(kSpacing));
    // The first row starts at 19 + 19 + 3 = 41 in the holder, 22 below the rule at 19.
    float rowY = kSpacing + kSpacing + 3;
    for (int i = 0; i < 3; ++i) {
        rows[i] = statisticsHolder_->addChild(new lm::Object());
        for (const char* part : {"LABEL", "VALUE"}) {
            lm::TextBox* box = rows[i]->addChild(Browse::makeTextBox(int(kWidth), book14, kStatisticGrey));
            box->name = part;
            box->useTextBounds(true);
        }
        // The label is filled and laid out before the row's height is read, as the next row's
        // place depends on it.
        rowLabel(i)->setText(kRowLabels[i]);
        rowLabel(i)->doLayout();
        rows[i]->position.y = rowY;
        rowY += rows[i]->getHeight() + kRowGap;
    }
    modeToggle_ = addChild(new lm::UI::RadioButtonSet());
    modeToggle_->setSpacing(0);
    exploreButton_ = toggleButton("explore");
    lineupButton_ = toggleButton("lineup");
    modeToggle_->addButton(exploreButton_);
    modeToggle_->addButton(lineupButton_);
    lm::MessageCenter::addSubscriber(tagReleasedMessage, this);
    lm::MessageCenter::addSubscriber(kClearHistoryMessage, this);
    lm::MessageCenter::addSubscriber(lm::UI::UI_RADIO_BUTTON_SELECTED_MESSAGE, this, lineupButton_);
    lm::MessageCenter::addSubscriber(lm::UI::UI_RADIO_BUTTON_SELECTED_MESSAGE, this, exploreButton_);
    layout();
}

lm::TextBox* HUD::rowLabel(int row) const { return static_cast<lm::TextBox*>(rows[row]->getChildByName("LABEL")); }

lm::TextBox* HUD::rowValue(int row) const { return static_cast<lm::TextBox*>(rows[row]->getChildByName("VALUE")); }

void HUD::slideIn()
{
    layout();
    Browse::tweenPosition(*this, lm::Point(kShownX, position.y, 0), 0.5f);
}

void HUD::slideOut(bool animated)
{
    // The title is wider than the panel in the package's faces: all of it leaves the screen.
    const lm::Point target(-std::max(kWidth, getWidth()), position.y, 0);
    if (animated) {
        Browse::tweenPosition(*this, target, 0.5f);
    } else {
        // A slide still running would overwrite the position set next, so it is stopped first.
        positionTween.stop(false);
        position = target;
    }
}

void HUD::addTag(Tag* tag)
{
    slideIn();
    tag->position = lm::Point();
    tag->setState(kChosenTag);
    chosenTags.push_back(tag);
    tagsHolder_->addChild(tag);
    stackTags();
    // slideIn has already laid the panel out, but without this tag; the holder is taller now.
    layout();
    trackAddChannelTopic(tag->name());
}

// The tag leaves the list and the holder before the broadcast, so a listener reading numTags sees
// what is left. The message carries the tag's pointer, so the tag must survive its removal.
int HUD::releaseTag(Tag* tag)
{
    std::erase(chosenTags, tag);
    tagsHolder_->removeChild(tag, false);
    if (chosenTags.empty()) slideOut(true);
    stackTags();
    layout();
    lm::MessageCenter::broadcastMessage(hudTagReleasedMessage, this, lm::Dictionary().set("tag", static_cast<void*>(tag)));
    return numTags();
}

void HUD::stackTags()
{
    float y = kSpacing;
    for (Tag* tag : chosenTags) {
        // Minus labelX brings the labels to the holder's left edge. Truncation keeps the tops
        // whole: heights of 30.6 give 19, 49 and 79.
        tag->position = lm::Point(-tag->labelX(), y, 0);
        y = std::trunc(y + tag->height());
    }
}

// With tags, the holder sits at 99 in the parent's space whatever the panel's y: a panel at 40
// puts it at 59. If it is 100 high, the statistics start at 59 + 100 - 5 = 154. Without tags they
// move up under the title. It must run again after a change to the tags.
void HUD::layout()
{
    if (!chosenTags.empty()) {
        tagsHolder_->position.y = kContentTop - position.y;
        statisticsHolder_->position.y = tagsHolder_->position.y + tagsHolder_->getHeight() - 5;
    } else {
        statisticsHolder_->position.y = title->getHeight() + kSpacing;
    }
    modeToggle_->position.y = statisticsHolder_->position.y + statisticsHolder_->getHeight() + 2 * kSpacing;
}

void HUD::setRow(int row, const std::string& text)
{
    lm::TextBox* value = rowValue(row);
    value->setText(text);
    // The new text is laid out before its width is read; the label starts where the value ends.
    value->doLayout();
    rowLabel(row)->position.x = value->getWidth();
}

void HUD::setShowsMatched(const std::string& text) { setRow(0, text); }

void HUD::setTotalVideos(const std::string& text) { setRow(1, text); }

void HUD::setRunningTime(const std::string& text) { setRow(2, text); }

void HUD::setTagStates(int state)
{
    for (Tag* tag : chosenTags) tag->setState(state);
}

void HUD::selectExplore()
{
    modeToggle_->select(exploreButton_);
    // Set here as well, so the tags are freed whether or not select leads to a selection message.
    setTagStates(kChosenTag);
}

void HUD::reset()
{
    while (!chosenTags.empty()) releaseTag(chosenTags.back());
}

void HUD::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object* sender)
{
    if (message == tagReleasedMessage) {
        // The subscription names no sender, so the parent test picks out this panel's own tags
        // before the cast.
        if (sender != nullptr && sender->getParent() == tagsHolder_) releaseTag(static_cast<Tag*>(sender));
    } else if (message == kClearHistoryMessage) {
        reset();
    } else if (message == lm::UI::UI_RADIO_BUTTON_SELECTED_MESSAGE) {
        if (sender == lineupButton_) {
            setTagStates(kLockedTag);
            lm::MessageCenter::broadcastMessage(viewLineupPressedMessage, this);
        } else if (sender == exploreButton_) {
            setTagStates(kChosenTag);
            lm::MessageCenter::broadcastMessage(returnToTopicsMessage, this);
        }
    }
}

}  // namespace OVL::LiveLayer
