/*
 * Runs a column of topic tags that slides in from the right edge, scrolls under the finger and
 * gives up a tag dragged far enough to the left. The tags are children of one container: sliding
 * moves the container's x, scrolling its y, and a tag's own x shows how far it is pulled. Touch
 * events drive the scrolling while messages from the tags drive the pulling, so one finger can do
 * both until a tag leaves.
 */
#include "tablet/channel/tag_scroller.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "lmcode/source/button.h"
#include "lmcode/source/easing.h"
#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/fling.h"
#include "tablet/channel/owned_looks_button.h"
#include "tablet/channel/tag.h"
#include "tablet/channel/topic_list_state.h"
#include "tablet/data/globals.h"

namespace OVL::LiveLayer {

const std::string tagScrollerAddedMessage = "OVL_LIVE_LAYER_TAG_SCROLLER_ADDED_MESSSAGE";
const std::string tagScrollerRemovedMessage = "OVL_LIVE_LAYER_TAG_SCROLLER_REMOVED_MESSSAGE";
const std::string tagScrollerShowMessage = "OVL_LIVE_LAYER_TAG_SCROLLER_SHOW_MESSAGE";
const std::string tagScrollerHideMessage = "OVL_LIVE_LAYER_TAG_SCROLLER_HIDE_MESSAGE";

namespace {

const std::string kHiddenMessage = "OVL_LIVE_LAYER_TAG_SCROLLER_HIDDEN_MESSAGE";
constexpr int kSpreadRadius = 3;
constexpr float kBottomMargin = 200;
constexpr float kButtonMargin = 23;
constexpr float kTopLimit = 15;
constexpr float kFlingCap = 2500;
constexpr float kFlingMaxMove = 350;
constexpr float kFadeTop = float(screenHeight) - kBottomMargin;
constexpr float kFadeBottom = float(screenHeight) - 50;

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

lm::Point touchPosOf(const lm::Dictionary& dictionary)
{
    return dictionary.has("touchPos") ? dictionary.getPoint("touchPos") : lm::Point();
}

}  // namespace

bool compareTags(const Tag* a, const Tag* b) { return lowerCase(a->name()) < lowerCase(b->name()); }

TagScroller::TagScroller(const std::vector<std::string>& topics)
{
    touchArea = addChild(new lm::RectShape(float(screenWidth - tagListLeft), float(screenHeight), 0));
    touchArea->fillColor = lm::Color(1, 0, 0, 0);
    container_ = addChild(new lm::Object());
    for (const std::string& topic : topics) addTag(new Tag(topic));
    restack();
    listButton_ = new OwnedLooksButton<lm::UI::Button>();
    listButton_->setImage(Browse::makePicture("images/7_Create/list.png"));
    listButton_->setPressedImage(Browse::makePicture("images/7_Create/list_active.png"));
    listButton_->setToggleMode(true);
    listButton_->position = lm::Point(float(screenWidth) - listButton_->getWidth() - kButtonMargin, kButtonMargin, 0);
    listButton_->toggleOn();
    addChild(listButton_);
    // Starts closed, with no slide. The button must exist by now, as hideListButton dereferences
    // it.
    hide(false);
    hideListButton();
    addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, this);
    addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, this);
    addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, this);
    lm::MessageCenter::addSubscriber(tagPressedMessage, this);
    lm::MessageCenter::addSubscriber(tagDraggedMessage, this);
    lm::MessageCenter::addSubscriber(tagReleasedMessage, this);
}

void TagScroller::show(bool animated, bool delayed)
{
    const lm::Point target(float(tagListLeft), container_->position.y, 0);
    if (animated) {
        Browse::tweenPosition(*container_, target, 0.5f, delayed ? 0.15f : 0.0f);
    } else {
        // A slide still under way would go on moving the container after x is set, so it is
        // stopped first.
        container_->positionTween.stop(false);
        container_->position.x = target.x;
    }
    container_->visible = true;
    tagListOpen = true;
    listButton_->toggleOn();
    lm::MessageCenter::broadcastMessage(tagScrollerShowMessage, this);
}

void TagScroller::hide(bool animated)
{
    if (animated) {
        Browse::tweenPosition(*container_, lm::Point(float(screenWidth), container_->position.y, 0), 0.5f);
        // The container stays visible during the slide; messageHandler hides it when this
        // notification arrives.
        container_->positionTween.setNotification(this, kHiddenMessage);
    } else {
        container_->positionTween.stop(false);
        container_->position.x = float(screenWidth);
        container_->visible = false;
    }
    tagListOpen = false;
    if (listButton_ != nullptr) listButton_->toggleOff();
    lm::MessageCenter::broadcastMessage(tagScrollerHideMessage, this);
}

void TagScroller::showListButton() { listButton_->visible = true; }

void TagScroller::hideListButton() { listButton_->visible = false; }

void TagScroller::addTag(Tag* tag)
{
    tag->setState(kInListTag);
    container_->addChild(tag);
    tags_.push_back(tag);
    // Topics that differ only in case compare equal, and the stable sort keeps them in the order
    // they were added.
    std::stable_sort(tags_.begin(), tags_.end(), compareTags);
    restack();
    lm::MessageCenter::broadcastMessage(tagScrollerAddedMessage, this,
                                        lm::Dictionary().set("tag", static_cast<void*>(tag)));
}

void TagScroller::removeTag(Tag* tag)
{
    tag->alpha = 1;
    const float z = tag->position.z;
    // Converted while the container is still the parent, so that the tag keeps its place on screen
    // once detached. Its own z is put back afterwards.
    tag->position = container_->localToGlobal(tag->position);
    tag->position.z = z;
    // With false the tag is detached but not deleted; subscribers get it from the message's "tag"
    // entry.
    container_->removeChild(tag, false);
    std::erase(tags_, tag);
    restack();
    lm::MessageCenter::broadcastMessage(tagScrollerRemovedMessage, this,
                                        lm::Dictionary().set("tag", static_cast<void*>(tag)));
    scrollTo(container_->position.y, true);
}

void TagScroller::restack()
{
    float y = 0;
    for (Tag* tag : tags_) {
        tag->position = lm::Point(0, y, 0);
        // Truncating keeps the rows on whole units: with heights of 30.6 the tags land at 0, 30
        // and 60.
        y = std::trunc(y + tag->height());
    }
}

// Limits y to the range where the column may rest: at most 15 at the top, and at the bottom an
// offset that leaves a margin of 200. With the last tag at 1000 and 40 high, a y below
// screenHeight - 1240 is replaced.
float TagScroller::scrollTarget(float y) const
{
    if (y > kTopLimit) return kTopLimit;
    if (tags_.empty()) return y;
    const Tag* last = tags_.back();
    const float lowest = float(screenHeight) - (last->position.y + last->height()) - kBottomMargin;
    return y < lowest ? float(screenHeight) - container_->getHeight() - kBottomMargin : y;
}

void TagScroller::scrollTo(float y, bool animated)
{
    const float target = scrollTarget(y);
    if (animated) {
        Browse::tweenPosition(*container_, lm::Point(container_->position.x, target, 0), 0.5f);
    } else {
        container_->position.y = target;
    }
}

// Pulls the neighbours along, less the farther away they are: with x = -60 the tag goes to -60 and
// those on either side to -30, -20 and -15.
void TagScroller::spreadFrom(Tag* tag, float x)
{
    const auto found = std::find(tags_.begin(), tags_.end(), tag);
    if (found == tags_.end()) return;
    const int i = int(found - tags_.begin());
    for (int j = std::max(0, i - kSpreadRadius); j <= std::min(int(tags_.size()) - 1, i + kSpreadRadius); ++j)
        tags_[j]->position.x = x / float(std::abs(j - i) + 1);
}

bool TagScroller::holds(const lm::Object* sender) const
{
    return sender != nullptr && sender->getParent() == container_;
}

void TagScroller::update()
{
    touchArea->position.x = container_->position.x;
    for (Tag* tag : tags_) {
        const float top = tag->position.y + container_->position.y;
        const float height = tag->height();
        tag->visible = !(top > float(screenHeight) || top + height < 0);
        if (!tag->visible) continue;
        // Below kFadeTop a tag fades by its bottom edge over 150 units: one 30 high whose top is
        // 45 past kFadeTop gets 1 - 75/150 = 0.5.
        tag->alpha = top <= kFadeTop ? 1.0f
                                     : std::clamp(1.0f - (top + height - kFadeTop) / (kFadeBottom - kFadeTop), 0.0f, 1.0f);
    }
}

void TagScroller::eventHandler(lm::Event& event)
{
    const lm::Point touch = event.globalPosition;
    if (event.type == lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT) {
        if (pointInside(touch.x, touch.y, touch.z, true)) {
            scrolling = true;
            previousPoint = lastPoint = touch;
        }
    } else if (event.type == lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT) {
        if (!scrolling) return;
        previousPoint = lastPoint;
        const float dy = touch.y - lastPoint.y;
        const float bottom = tags_.empty() ? 0.0f : tags_.back()->position.y + tags_.back()->height();
        // Out of its range the column follows at half speed, a move of 20 shifting it by 10;
        // scrollTo brings it back on release.
        const bool beyond = container_->position.y > 0 || container_->position.y < float(screenHeight) - bottom;
        container_->position.y += beyond ? dy * 0.5f : dy;
        lastPoint = touch;
    } else if (event.type == lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT) {
        if (!scrolling) return;
        scrolling = false;
        // previousPoint is one move behind lastPoint, so v spans the last move plus any distance
        // covered up to the release.
        const float v = touch.y - previousPoint.y;
        scrollTo(container_->position.y + Browse::flingDistance(v, kFlingMaxMove, kFlingCap), true);
    }
}

void TagScroller::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    // Comes before the holds check, which lets through only messages sent by the container's
    // children.
    if (message == kHiddenMessage) {
        container_->visible = false;
        return;
    }
    if (!holds(sender)) return;
    // The cast relies on the container having no children but tags, so nothing else may be added
    // to it.
    auto* tag = static_cast<Tag*>(sender);
    const lm::Point touchPos = touchPosOf(dictionary);
    if (message == tagPressedMessage) {
        tagTouchPoint = touchPos;
    } else if (message == tagDraggedMessage) {
        // Adds up the drag message by message and never lets a tag go right of the column. From
        // -90, a move of 15 to the left gives -105 and only spreads; 10 more gives -115, past
        // -110, so the tag is removed, or held at -110 when three are chosen.
        const float x = std::min(tag->position.x + (touchPos.x - tagTouchPoint.x), 0.0f);
        if (x > kPullOutX) {
            spreadFrom(tag, x);
        } else if (chosenTopicCount >= 3) {
            spreadFrom(tag, kPullOutX);
        } else {
            removeTag(tag);
            // The same touch may also be scrolling the list; this stops the column from following
            // the finger that now carries the tag.
            scrolling = false;
        }
        tagTouchPoint = touchPos;
    } else if (message == tagReleasedMessage) {
        restack();
        tagTouchPoint = touchPos;
    }
}

}  // namespace OVL::LiveLayer
