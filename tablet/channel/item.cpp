/*
 * Runs one bubble as a small state machine. setMode decides which parts show, whether the picture
 * is loaded and what scale the bubble moves to; matching topics lift it out of the background and
 * losing the last one sends it back. Touches and the info button's toggles leave as broadcasts, so
 * whoever holds the bubble decides what they mean. Scale and alpha run on tweens, which must be
 * stopped or reset before their values are set by hand.
 */
#include "tablet/channel/item.h"

#include <algorithm>
#include <cmath>

#include "lmcode/source/alignment.h"
#include "lmcode/source/button.h"
#include "lmcode/source/easing.h"
#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/channel/info_button.h"
#include "tablet/channel/item_texts.h"
#include "tablet/channel/random_unit.h"
#include "tablet/core/image_shape.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"

namespace OVL::LiveLayer {

const std::string itemPressedMessage = "LIVE_LAYER_ITEM_PRESSED_MESSAGE";
const std::string itemReleasedMessage = "LIVE_LAYER_ITEM_RELEASED_MESSAGE";
const std::string itemInfoToggledOnMessage = "LIVE_LAYER_ITEM_INFO_TOGGLED_ON_MESSAGE";
const std::string itemInfoToggledOffMessage = "LIVE_LAYER_ITEM_INFO_TOGGLED_OFF_MESSAGE";

namespace {

const std::string kInfoHiddenMessage = "LIVE_LAYER_ITEM_INFO_HIDDEN_MESSAGE";
const std::string kToggledOffMessage = "UI_BUTTON_TOGGLED_OFF_MESSAGE";
const std::string kToggledOnMessage = "UI_BUTTON_TOGGLED_ON_MESSAGE";
constexpr float kAnimationTime = 1.0f;
constexpr float kGrowDelay = 0.5f;
constexpr int kTextWidth = 325;
constexpr float kInfoPanelY = 25.0f;
constexpr float kVideosLineY = 15.0f;
const lm::Color kDetailGrey(0.6f, 0.6f, 0.6f, 1.0f);
const lm::Color kPressedPlay(0.65f, 0.65f, 0.65f, 1.0f);

lm::RectShape* centredPicture(const std::string& path)
{
    lm::RectShape* picture = Browse::makePicture(path);
    picture->setAlignment(lm::LM_ALIGN_CENTER_CENTER);
    return picture;
}

std::string dotsPath(std::size_t clipCount)
{
    // A show without clips still gets one dot, and one with eight gets five, so the path stays
    // within the pictures numbered 1 to 5.
    const std::size_t shown = std::clamp<std::size_t>(clipCount, 1, 5);
    return "images/7_Create/dot_center" + std::to_string(shown) + ".png";
}

void fadeAlpha(lm::Object& object, float target, float delay)
{
    lm::Tween<float>& tween = object.alphaTween;
    tween.reset();
    // Starting from the current alpha lets a fade take over from an interrupted one without a
    // jump. Visibility is left to the callers.
    tween.startValue = object.alpha;
    tween.endValue = target;
    tween.setTweenFunction(lm::quadOutFunc).setDuration(kAnimationTime).setDelay(delay);
    tween.start();
}

}  // namespace

Item::Item(Show* show) : show_(show)
{
    depth = 0.5f + 0.75f * randomUnit();
    // Maps the depth range 0.5 to 1.25 linearly onto 0.05 to 1.0: a depth of 0.875 is halfway and
    // gives 0.525.
    backgroundAlpha = (depth - 0.5f) / 0.75f * 0.95f + 0.05f;
    scale = lm::Point(1, 1, 1);
    // Held by the unique_ptr and not added as a child, so it takes no part in the bubble's own
    // drawing or width.
    sizingCircle.reset(Browse::makePicture("images/7_Create/background_blurredcircle.png"));
    sizingCircle->alpha = 0.75f;
    dots = addChild(centredPicture(dotsPath(show->clips.size())));
    image = new ImageShape(1);
    image->setSize(kImageSize, kImageSize);
    buildInfoPanel();
    addChild(image);
    playImage = addChild(centredPicture("images/7_Create/play-small.png"));
    ringHolder = addChild(new lm::Object());
    smallRings = ringHolder->addChild(new lm::Object());
    largeRings = ringHolder->addChild(new lm::Object());
    addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, this);
    addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, this);
    // Must come last, as setMode touches the panel, the rings, the dots and the play mark. mode_
    // is still -1 here, so no earlier mode is assumed.
    setMode(kBackgroundMode, true, false);
}

// Defined here because the header only declares RectShape, and the unique_ptr needs the full type
// to delete it.
Item::~Item() = default;

void Item::buildInfoPanel()
{
    infoPanel = addChild(new lm::Object());
    titleText = Browse::makeTextBox(kTextWidth, light29, lm::Color::white, show_->fullPresentationTitle);
    titleText->setLeading(0.85f);
    titleText->doLayout();
    // The title's bottom rests on the panel's zero line, so longer titles grow upwards while the
    // videos line stays at 15. A title 60 high starts at -60; a "START WITH" 18 high then goes to
    // -80.
    titleText->position.y = -titleText->getHeight();

    infoButton_ = makeInfoButton();
    lm::MessageCenter::addSubscriber(kToggledOffMessage, this, infoButton_);
    lm::MessageCenter::addSubscriber(kToggledOnMessage, this, infoButton_);
    const unsigned lines = titleText->getNumLines();
    // The button follows the end of the last line. Without lines an empty rectangle is used, since
    // lines - 1 would wrap round in an unsigned value. The place is worked out once, from the full
    // title; showTitle shortens the text but hides the button, and showDetails restores the full
    // title before showing it.
    const lm::Rect last = lines > 0 ? titleText->getBoundsForLine(lines - 1) : lm::Rect();
    infoButton_->position = lm::Point(std::trunc(titleText->position.x + last.width) + 5,
                                      std::trunc(titleText->position.y + last.y) - 3, 0);

    startWithText = Browse::makeTextBox(kTextWidth, book16, kDetailGrey, "START WITH");
    startWithText->position.y = titleText->position.y - startWithText->getHeight() - 2;
    videosLine = Browse::makeTextBox(kTextWidth, book14, kDetailGrey, videosText(*show_));
    videosLine->position.y = kVideosLineY;

    infoPanel->addChild(startWithText);
    infoPanel->addChild(titleText);
    infoPanel->addChild(infoButton_);
    infoPanel->addChild(videosLine);
    infoPanel->position.y = kInfoPanelY;
}

// The parts are switched at once; only the scale and the panel's fade are animated, and delayed
// matters only with animated. mode_ is written at the end, so the old mode can still be compared
// on the way.
void Item::setMode(int newMode, bool animated, bool delayed)
{
    const int previous = mode_;
    const bool shown = newMode != kBackgroundMode;
    sizingCircle->visible = !shown;
    ringHolder->visible = shown;
    dots->visible = newMode == kFloatingMode || newMode == kLineupMode;
    playImage->visible = newMode == kSelectedMode || newMode == kLineupMode;
    smallRings->visible = newMode == kFloatingMode;
    largeRings->visible = newMode >= kTitledMode;
    switch (newMode) {
    case kBackgroundMode:
        unloadImage();
        infoPanel->alphaTween.stop(false);
        infoPanel->alpha = 0;
        infoPanel->visible = false;
        setScale(1.0f, animated, delayed);
        break;
    case kFloatingMode:
        unloadImage();
        hideInfo(animated);
        if (previous == kBackgroundMode) {
            // Coming from the background, the dots start at a fifth of the blurred circle's width:
            // a circle 200 wide and dots 100 wide give a scale of 0.4. The running tween is
            // stopped first, or it would overwrite this start.
            const float start = sizingCircle->getWidth() / dots->getWidth() * 0.2f;
            scaleTween.stop(false);
            scale = lm::Point(start, start, 1);
        }
        // Gives each floating bubble a scale around 0.2, from 0.15 to 0.25, drawn anew on each
        // call.
        setScale(0.2f + 0.05f * (2 * randomUnit() - 1), animated, delayed);
        break;
    case kTitledMode:
        loadImage();
        showTitle(animated);
        setScale(0.4f, animated, delayed);
        break;
    case kSelectedMode:
        loadImage();
        showDetails(animated);
        setScale(1.0f, animated, delayed);
        break;
    case kLineupMode:
        loadImage();
        hideInfo(animated);
        setScale(1.0f, animated, delayed);
        break;
    default:
        return;
    }
    // A floating bubble may have been faded by its view; from the titled mode up it must be fully
    // opaque.
    if (newMode >= kTitledMode) alpha = 1;
    mode_ = newMode;
}

void Item::setScale(float target, bool animated, bool delayed)
{
    const lm::Point goal(target, target, 1);
    if (animated) {
        scaleTween.reset();
        scaleTween.startValue = scale;
        scaleTween.endValue = goal;
        scaleTween.setTweenFunction(lm::quadInOutFunc).setDuration(kAnimationTime).setDelay(delayed ? kGrowDelay : 0.0f);
        scaleTween.start();
    } else {
        scaleTween.stop(false);
        scale = goal;
    }
    // Partly undoes the bubble's shrinking for the small rings: at 0.2 they get 1.8, so they
    // appear at 0.36 of their size. This is set from the target at once, not tweened.
    smallRings->scale = lm::Point(2 - target, 2 - target, 1);
}

void Item::loadImage()
{
    // The flag keeps a change between titled, selected and lineup from loading the same picture
    // again.
    if (imageLoaded) return;
    image->loadImage(show_->imageFileName(kImageSize, kImageSize), show_->imageURL(kImageSize, kImageSize), kImageSize,
                     kImageSize, 0);
    imageLoaded = true;
}

void Item::unloadImage()
{
    if (!imageLoaded) return;
    image->unloadImage();
    imageLoaded = false;
}

void Item::fadeInfoIn(bool animated)
{
    // A fade out still under way must no longer hide the panel when this fade in ends.
    infoPanel->alphaTween.setNotification(nullptr, "");
    infoPanel->visible = true;
    if (animated) {
        // The fade waits one second, the length of an undelayed resize, so the text starts to
        // appear once the bubble has its size.
        fadeAlpha(*infoPanel, 1, kAnimationTime);
    } else {
        infoPanel->alphaTween.stop(false);
        infoPanel->alpha = 1;
    }
}

void Item::showTitle(bool animated)
{
    startWithText->visible = false;
    videosLine->visible = false;
    infoButton_->visible = false;
    titleText->setText(shortTitle(show_->fullPresentationTitle));
    titleText->doLayout();
    fadeInfoIn(animated);
}

void Item::showDetails(bool animated)
{
    startWithText->visible = true;
    videosLine->visible = true;
    infoButton_->visible = true;
    titleText->setText(show_->fullPresentationTitle);
    titleText->doLayout();
    // The full title may have more lines than the short one, so its top is set again from the new
    // height.
    titleText->position.y = -titleText->getHeight();
    fadeInfoIn(animated);
}

void Item::hideInfo(bool animated)
{
    if (animated) {
        fadeAlpha(*infoPanel, 0, 0);
        // The panel stays visible while it fades; messageHandler hides it when this message
        // arrives. Hiding matters beyond drawing, because update and the touch test both look at
        // visible.
        infoPanel->alphaTween.setNotification(this, kInfoHiddenMessage);
    } else {
        infoPanel->alphaTween.stop(false);
        infoPanel->alpha = 0;
        infoPanel->visible = false;
    }
}

bool Item::matchesTopic(const std::string& topic) const { return show_->hasTag(topic); }

// Adds one ring to each holder, so the two counts stay equal and numTopics can read either. The
// ring's name is the key removeTopic looks up. A topic should be added once: a second call adds a
// second pair, and removeTopic drops one pair at a time.
bool Item::addTopicIfMatching(const std::string& topic, const lm::Color& color)
{
    if (!matchesTopic(topic)) return false;
    for (lm::Object* holder : {largeRings, smallRings}) {
        lm::RectShape* ring =
            centredPicture(holder == largeRings ? "images/7_Create/circle.png" : "images/7_Create/circle_small.png");
        ring->name = topic;
        ring->fillColor = color;
        holder->addChild(ring);
    }
    layoutRings();
    // Only a background bubble changes mode; a titled or selected one just gains a ring.
    if (mode_ == kBackgroundMode) setMode(kFloatingMode, true, false);
    return true;
}

void Item::removeTopic(const std::string& topic)
{
    for (lm::Object* holder : {largeRings, smallRings}) {
        if (lm::Object* ring = holder->getChildByName(topic)) holder->removeChild(ring, true);
    }
    layoutRings();
    if (largeRings->getNumChildren() == 0) setMode(kBackgroundMode, true, false);
}

int Item::numTopics() const { return largeRings->getNumChildren(); }

// Ring sizes follow child order: the large ones go to 1.02, 1.12, 1.22 and so on, the small ones
// to 1.25, 1.35. After a removal the outer rings close the gap, the large ones gliding and the
// small ones at once.
void Item::layoutRings()
{
    for (int i = 0; i < largeRings->getNumChildren(); ++i) {
        lm::Object* ring = largeRings->getChild(i);
        const float s = 1.02f + 0.1f * float(i);
        ring->scaleTween.reset();
        ring->scaleTween.startValue = ring->scale;
        ring->scaleTween.endValue = lm::Point(s, s, 1);
        ring->scaleTween.setTweenFunction(lm::quadInOutFunc).setDuration(kAnimationTime).setDelay(0);
        ring->scaleTween.start();
    }
    for (int i = 0; i < smallRings->getNumChildren(); ++i) {
        const float s = 1.25f + 0.1f * float(i);
        smallRings->getChild(i)->scale = lm::Point(s, s, 1);
    }
}

lm::Point Item::infoButtonPosition() const { return objectToLocal(*infoPanel, infoButton_->position); }

void Item::update()
{
    if (infoPanel->visible) {
        // The panel is hidden while the width is measured; otherwise its own text would widen the
        // bubble and push it further out. A bubble 200 wide puts the panel at x = 100, its right
        // edge.
        infoPanel->visible = false;
        const float width = getWidth();
        infoPanel->position.x = width * 0.5f;
        infoPanel->visible = true;
    }
    // Keeps the bubble on whole points by cutting towards zero: 12.9 becomes 12 and -12.9 becomes
    // -12.
    position.x = std::trunc(position.x);
    position.y = std::trunc(position.y);
}

void Item::eventHandler(lm::Event& event)
{
    if (mode_ == kBackgroundMode) return;
    if (event.type == lm::LM_TOUCH_BEGAN_INSIDE_EVENT) {
        // A touch on the visible panel, such as one on the info button, does not count as a press
        // on the bubble.
        if (infoPanel->visible &&
            infoPanel->pointInside(event.globalPosition.x, event.globalPosition.y, event.globalPosition.z, true))
            return;
        lm::MessageCenter::broadcastMessage(itemPressedMessage, this);
        pressed = true;
        playImage->fillColor = kPressedPlay;
    } else if (event.type == lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT) {
        // The end event also comes for touches that began elsewhere, so pressed must confirm that
        // this one began here. A drag clears it without a release message.
        if (pressed && touchIsTap) lm::MessageCenter::broadcastMessage(itemReleasedMessage, this);
        pressed = false;
        playImage->fillColor = lm::Color::white;
    }
}

void Item::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object*)
{
    if (message == kToggledOffMessage) {
        // The toggle messages go out without a sender, unlike the press and release ones, so a
        // listener has to know which bubble is meant.
        lm::MessageCenter::broadcastMessage(itemInfoToggledOffMessage);
    } else if (message == kToggledOnMessage) {
        lm::MessageCenter::broadcastMessage(itemInfoToggledOnMessage);
    } else if (message == kInfoHiddenMessage) {
        infoPanel->visible = false;
    }
}

}  // namespace OVL::LiveLayer
