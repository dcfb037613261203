/*
 * Runs the topic-picking screen: it builds one bubble for each show that has clips, then moves
 * bubbles between the drifting background, the explore view and the lineup as topics come and go.
 * Most control arrives as messages: a tag pulled from the list becomes a child of the scene,
 * follows the finger, and on release goes either into the heads-up display or back to the list.
 * items_ keeps the bubbles the scene made, whichever view holds them, while lineupItems doubles as
 * the mode flag, being filled only while the lineup is shown. The constructor's order matters,
 * since the bubbles need the background, and the pop-ups and subscriptions need the tag list.
 */
#include "tablet/channel/channel_scene.h"

#include <algorithm>

#include "lmcode/source/alignment.h"
#include "lmcode/source/button.h"
#include "lmcode/source/easing.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/featured_item.h"
#include "tablet/channel/background.h"
#include "tablet/channel/free_arrange_view.h"
#include "tablet/channel/hud.h"
#include "tablet/channel/info_popup.h"
#include "tablet/channel/item.h"
#include "tablet/channel/lineup_view.h"
#include "tablet/channel/random_unit.h"
#include "tablet/channel/tag.h"
#include "tablet/channel/tag_scroller.h"
#include "tablet/channel/topic_list_state.h"
#include "tablet/core/analytics.h"
#include "tablet/core/main_view.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"
#include "tablet/data/store.h"

namespace OVL::LiveLayer {

namespace {

// These two messages are the scene's own: the list pop-up's alpha tween sends them back here when
// the fade in or the fade out has ended.
const std::string kTooManyShownMessage = "LIVE_LAYER_TOO_MANY_TAGS_SHOWN";
const std::string kTooManyHiddenMessage = "LIVE_LAYER_TOO_MANY_TAGS_HIDDEN";
const std::string kButtonToggledOffMessage = "UI_BUTTON_TOGGLED_OFF_MESSAGE";
const std::string kButtonToggledOnMessage = "UI_BUTTON_TOGGLED_ON_MESSAGE";
const std::string kMenu = "Create Your Channel";
constexpr float kPopupInset = 14;
constexpr int kMostTopics = 3;
// Matches no palette entry, so handing it back through releaseColor frees nothing.
const lm::Color kNoFreeColor(0, 1, 0, 1);
const lm::Color kPromptGrey(0.4f, 0.4f, 0.4f, 1);

Tag* tagIn(const lm::Dictionary& dictionary)
{
    return dictionary.has("tag") ? static_cast<Tag*>(dictionary.getPtr("tag")) : nullptr;
}

lm::Point touchPosIn(const lm::Dictionary& dictionary)
{
    return dictionary.has("touchPos") ? dictionary.getPoint("touchPos") : lm::Point();
}

// Starts from the target's present value, so a fade that interrupts another carries on from where
// that one had got to instead of jumping.
void runTween(lm::Tween<float>& tween, float to, float duration, float delay, lm::TweenFunction function)
{
    tween.reset();
    tween.startValue = *tween.target;
    tween.endValue = to;
    tween.setTweenFunction(function).setDuration(duration).setDelay(delay);
    tween.start();
}

void runTween(lm::Tween<lm::Point>& tween, const lm::Point& to, float duration, float delay, lm::TweenFunction function)
{
    tween.reset();
    tween.startValue = *tween.target;
    tween.endValue = to;
    tween.setTweenFunction(function).setDuration(duration).setDelay(delay);
    tween.start();
}

}  // namespace

// The explore view must be made before exploreInfoPopup is added, because its constructor creates
// that pop-up. Likewise background comes before buildItems, which hands it the bubbles, and
// tagScroller before buildPopups and subscribe, which both use its list button.
Scene::Scene(Data::Store& store) : shuffleSource(std::random_device{}())
{
    topGradient->visible = false;
    const float w = float(screenWidth), h = float(screenHeight);
    background = new Background();
    background->setAlignment(lm::LM_ALIGN_CENTER_CENTER);
    background->position = lm::Point(w * 0.5f, h * 0.5f, 0);
    addChild(background);
    exploreView = addChild(new FreeArrangeView());
    exploreView->position = lm::Point(w * 0.5f, h * 0.5f, 0);
    lineupView = addChild(new LineupView::View());
    buildPrompt();
    glow = addChild(Browse::makePicture("images/7_Create/glow.png"));
    glow->position = lm::Point(w / 2 - glow->getWidth() / 2, h / 2 - glow->getHeight() / 2, 0);
    glow->alpha = 0;
    hud = new HUD();
    hud->position = lm::Point(HUD::kShownX, 18, 0);
    hud->slideOut(true);
    addChild(hud);
    tagScroller = addChild(new TagScroller(store.tagNames()));
    addChild(exploreInfoPopup);
    addChild(lineupInfoPopup);
    buildItems(store);
    // One colour for each of the kMostTopics topics that can be chosen at once; takeFreeColor
    // hands them out in this order.
    palette_ = {{lm::Color(57 / 255.0f, 150 / 255.0f, 189 / 255.0f, 1), true},
                {lm::Color(21 / 255.0f, 166 / 255.0f, 102 / 255.0f, 1), true},
                {lm::Color(253 / 255.0f, 183 / 255.0f, 21 / 255.0f, 1), true}};
    buildPopups();
    subscribe();
}

Scene::~Scene()
{
    // Bubbles in the views go with them; those the background lists have no parent.
    for (Item* item : items_) {
        if (item->getParent() == nullptr) delete item;
    }
    // Both pop-ups are children of this scene but are reached through globals, so the globals are
    // cleared as the scene goes.
    exploreInfoPopup = nullptr;
    lineupInfoPopup = nullptr;
}

void Scene::buildPrompt()
{
    prompt = Browse::makeTextBox(400, light34, kPromptGrey, "Drag in topics to\ncreate your channel");
    prompt->setTextAlignment(lm::LM_ALIGN_TOP_CENTER);
    prompt->setLeading(0.95f);
    prompt->doLayout();
    prompt->position = lm::Point(188, 314, 0);
    addChild(prompt);
}

// Makes the bubbles and scatters them over an area twice the screen's width and height: a random
// value of 0 gives x = -w, 0.5 gives 0 and 1 gives w. Shows without clips get no bubble, so they
// can't match a topic later.
void Scene::buildItems(Data::Store& store)
{
    const float w = float(screenWidth), h = float(screenHeight);
    for (Show* show : store.allShows()) {
        if (show->clips.empty()) continue;
        auto* item = new Item(show);
        const float r1 = randomUnit();
        const float r2 = randomUnit();
        item->position = lm::Point(r1 * 2 * w - w, r2 * 2 * h - h, 0);
        background->addParticle(item);
        items_.push_back(item);
    }
}

void Scene::buildPopups()
{
    listPopup = Browse::makePicture("images/7_Create/pop1.png");
    listPopup->setAlignment(lm::LM_ALIGN_CENTER_RIGHT);
    lm::UI::Button* listButton = tagScroller->listButton();
    // The picture is aligned by its right edge, which lands 14 - 18 = -4, that is 4 points left of
    // the list column, level with the middle of the list button.
    listPopup->position = lm::Point(kPopupInset + float(screenWidth - columnWidth) - 18,
                                    listButton->position.y + listButton->getHeight() * 0.5f, 0);
    hudPopup = Browse::makePicture("images/7_Create/pop2.png");
    hudPopup->setAlignment(lm::LM_ALIGN_CENTER_LEFT);
    hudPopup->position = lm::Point(float(margin + 3 * columnWidth) - kPopupInset, 159, 0);
    listPopup->visible = false;
    hudPopup->visible = false;
    addChild(listPopup);
    addChild(hudPopup);
}

void Scene::subscribe()
{
    lm::MessageCenter::addSubscriber(sceneChangedMessage, this);
    lm::MessageCenter::addSubscriber(tagDraggedMessage, this);
    lm::MessageCenter::addSubscriber(tagReleasedMessage, this);
    lm::MessageCenter::addSubscriber(tagScrollerAddedMessage, this);
    // Toggle messages are taken from the list button alone, as other buttons send the same ones.
    lm::MessageCenter::addSubscriber(kButtonToggledOffMessage, this, tagScroller->listButton());
    lm::MessageCenter::addSubscriber(kButtonToggledOnMessage, this, tagScroller->listButton());
    lm::MessageCenter::addSubscriber(tagScrollerRemovedMessage, this);
    lm::MessageCenter::addSubscriber(tagScrollerShowMessage, this);
    lm::MessageCenter::addSubscriber(tagScrollerHideMessage, this);
    lm::MessageCenter::addSubscriber(kTooManyShownMessage, this);
    lm::MessageCenter::addSubscriber(kTooManyHiddenMessage, this);
    lm::MessageCenter::addSubscriber(hudTagReleasedMessage, this);
    lm::MessageCenter::addSubscriber(viewLineupPressedMessage, this);
    lm::MessageCenter::addSubscriber(returnToTopicsMessage, this);
}

void Scene::slideListIn() { tagScroller->show(true, false); }

// Turns each message into a change of the scene. The order of the branches matters: the one that
// tests only the sender takes whatever else the list button sends as a closing, so the toggled-on
// test has to come before it.
void Scene::messageHandler(const std::string& message, const lm::Dictionary& dictionary, lm::Object* sender)
{
    if (message == sceneTransitionInFinishedMessage) {
        onTransitionInFinished();
    } else if (message == sceneChangedMessage) {
        // A message without a scene number reads as 0 and leaves the visibility alone; otherwise
        // the scene shows for number 2 and hides for the rest.
        const int scene = dictionary.has("scene") ? dictionary.getInt("scene") : 0;
        if (scene != 0) visible = scene == 2;
    } else if (message == tagScrollerAddedMessage) {
        if (hud->numTags() == 0) {
            prompt->visible = true;
            tagScroller->hideListButton();
        }
        // The count stays between 0 and kMostTopics. Going from 1 to 0 means the last topic went
        // back, so the display slides away and the list returns for a new choice.
        const int before = chosenTopicCount;
        chosenTopicCount = std::max(0, chosenTopicCount - 1);
        if (before == 1) {
            hud->slideOut(true);
            slideListIn();
        }
    } else if (message == tagScrollerRemovedMessage) {
        Tag* tag = tagIn(dictionary);
        if (tag == nullptr) return;
        prompt->visible = false;
        tagScroller->showListButton();
        // The tag arrives with a position in global coordinates, which must be converted before it
        // becomes a child here. Being a direct child is also what lets the drag and release
        // branches below recognise it as a free tag.
        tag->position = globalToLocal(tag->position);
        tag->setState(kFreeTag);
        // Gives the tag its colour, so it has to run before showGlow reads that colour.
        addTopic(tag);
        addChild(tag);
        chosenTopicCount = std::min(kMostTopics, chosenTopicCount + 1);
        hud->slideIn();
        updateCounts();
        showGlow(tag->color());
    } else if (message == kTooManyShownMessage) {
        // The cast drops the fraction, so 2.5 becomes a hold of 2 seconds before the pop-ups fade.
        hideTooManyTopics(int(kPopupHoldTime));
    } else if (message == kTooManyHiddenMessage) {
        hudPopup->visible = false;
        listPopup->visible = false;
    } else if (message == kButtonToggledOnMessage && sender == tagScroller->listButton()) {
        // With three topics in the display the list doesn't open: it's hidden again and the two
        // pop-ups say why.
        if (hud->numTags() == kMostTopics) {
            tagScroller->hide(true);
            showTooManyTopics();
        } else {
            slideListIn();
        }
        trackMenuSelection(kMenu, "Tag List Opened");
    } else if (sender != nullptr && sender == tagScroller->listButton()) {
        tagScroller->hide(true);
        trackMenuSelection(kMenu, "Tag List Closed");
    } else if (message == tagScrollerShowMessage) {
        // Tells the explore view where the list lies, so that bubbles under it fade. When the list
        // hides, the rectangle is moved to the screen's right edge instead.
        exploreView->setListRect(float(tagListLeft), 0, tagScroller->getWidth(), tagScroller->getHeight());
    } else if (message == tagScrollerHideMessage) {
        exploreView->setListRect(float(screenWidth), 0, tagScroller->getWidth(), tagScroller->getHeight());
    } else if (message == tagDraggedMessage) {
        const lm::Point touchPos = touchPosIn(dictionary);
        if (sender != nullptr && sender->getParent() == this) sender->position += touchPos - lastTouch;
        // Updated for each drag message, even when the sender isn't a child of the scene, so a tag
        // that has just become one moves by the last step only.
        lastTouch = touchPos;
    } else if (message == tagReleasedMessage) {
        if (sender != nullptr && sender->getParent() == this) dropFreeTag(static_cast<Tag*>(sender), touchPosIn(dictionary));
    } else if (message == hudTagReleasedMessage) {
        Tag* tag = tagIn(dictionary);
        if (tag == nullptr) return;
        removeTopic(tag);
        tagScroller->addTag(tag);
        releaseColor(tag->color());
        updateCounts();
        hideTooManyTopics(0);
        // Two topics leave room for a third, so the list is offered again.
        if (hud->numTags() == 2) slideListIn();
    } else if (message == viewLineupPressedMessage) {
        showLineup();
        trackMenuSelection(kMenu, "Lineup");
    } else if (message == returnToTopicsMessage) {
        showExplore();
        trackMenuSelection(kMenu, "Explore");
    }
}

// Ends a free drag. The tag is detached without being deleted, since the list or the display takes
// it next. Over the list, the topic that was applied when the tag left it is undone; anywhere else
// the display takes the tag, the third one closes the list, and a bubble matching the new topic is
// selected.
void Scene::dropFreeTag(Tag* tag, const lm::Point& touchPos)
{
    removeChild(tag, false);
    if (tagScroller->pointInside(touchPos.x, touchPos.y, 0, true)) {
        removeTopic(tag);
        tagScroller->addTag(tag);
    } else {
        hud->addTag(tag);
        if (hud->numTags() == kMostTopics) tagScroller->hide(true);
        exploreView->setHudRect(HUD::kShownX, hud->position.y, hud->getWidth(), hud->getHeight());
        selectCandidateFor(tag);
    }
    updateCounts();
    hideGlow();
}

// Selects the bubble that matches the new topic and carries the most topics overall. The shuffle
// works on a copy, and the strict comparison keeps the first of equals, so ties fall at random:
// with counts 1, 2 and 2, either of the last two may win. The present selection is passed over,
// and it stays if nothing else matches.
void Scene::selectCandidateFor(Tag* tag)
{
    std::vector<Item*> shuffled = exploreView->items();
    std::shuffle(shuffled.begin(), shuffled.end(), shuffleSource);
    Item* candidate = nullptr;
    for (Item* item : shuffled) {
        if (item == exploreView->selectedItem() || !item->matchesTopic(tag->name())) continue;
        if (candidate == nullptr || item->numTopics() > candidate->numTopics()) candidate = item;
    }
    if (candidate != nullptr) exploreView->selectItem(candidate);
}

lm::Color Scene::takeFreeColor()
{
    for (PaletteEntry& entry : palette_) {
        if (!entry.free) continue;
        entry.free = false;
        return entry.color;
    }
    return kNoFreeColor;
}

// Matches by colour value and only sets a flag, so releasing the same colour twice changes nothing
// more.
void Scene::releaseColor(const lm::Color& color)
{
    for (PaletteEntry& entry : palette_) {
        if (entry.color == color) entry.free = true;
    }
}

// Applies a topic to every bubble, those already floating included: they gain the colour, and
// addItems then skips them because they are already in the explore view.
void Scene::addTopic(Tag* tag)
{
    tag->setColor(takeFreeColor());
    std::vector<Item*> matched;
    for (Item* item : items_) {
        if (!item->addTopicIfMatching(tag->name(), tag->color())) continue;
        background->removeParticle(item);
        matched.push_back(item);
    }
    exploreView->addItems(matched);
}

// Undoes addTopic. Only bubbles left in background mode leave the explore view; one that still
// matches another topic keeps floating. removeItem has to run before addParticle, as it turns the
// position back into global coordinates.
void Scene::removeTopic(Tag* tag)
{
    releaseColor(tag->color());
    for (Item* item : items_) {
        item->removeTopic(tag->name());
        if (item->mode() != kBackgroundMode) continue;
        exploreView->removeItem(item);
        background->addParticle(item);
    }
    // The selected bubble may have been among those removed, so another takes its place while
    // there are any.
    if (exploreView->hasItems() && exploreView->selectedItem() == nullptr)
        exploreView->selectItem(exploreView->items().front());
}

void Scene::updateCounts()
{
    // While the lineup is shown the explore view is empty, and this return keeps the figures of
    // the matched shows on display.
    if (!exploreView->hasItems()) return;
    hud->setShowsMatched(std::to_string(exploreView->items().size()));
    hud->setTotalVideos(std::to_string(exploreView->totalVideos()));
    hud->setRunningTime(Featured::formatRunningTime(exploreView->totalRunningTime()));
}

void Scene::showLineup()
{
    if (!inLineupMode()) {
        // Copied first, because removing the bubbles also erases them from the explore view's own
        // order.
        const std::vector<Item*> order = exploreView->lineupOrder();
        exploreView->removeAllItems();
        lineupView->setItems(order);
    }
    lineupItems = lineupView->items();
    tagScroller->hide(true);
    tagScroller->hideListButton();
}

void Scene::showExplore()
{
    if (!inLineupMode()) return;
    // A copy again, since clearItems empties the view's list. Its first show becomes the selected
    // bubble.
    const std::vector<Item*> lineup = lineupView->items();
    lineupView->clearItems();
    lineupItems.clear();
    exploreView->setItems(lineup);
    if (!lineup.empty()) exploreView->selectItem(lineup.front());
    tagScroller->showListButton();
    if (hud->numTags() != kMostTopics) slideListIn();
}

void Scene::showGlow(const lm::Color& color)
{
    glow->fillColor = color;
    runTween(glow->alphaTween, 1, 0.5f, 0, lm::quadOutFunc);
}

void Scene::hideGlow() { runTween(glow->alphaTween, 0, 0.5f, 0, lm::quadOutFunc); }

void Scene::showTooManyTopics()
{
    for (lm::RectShape* popup : {hudPopup, listPopup}) {
        popup->visible = true;
        popup->alpha = 0;
        runTween(popup->alphaTween, 1, kPopupFadeTime, 0, lm::backOutFunc);
        popup->scale = lm::Point(0, 0, 1);
        runTween(popup->scaleTween, lm::Point(1, 1, 1), kPopupFadeTime, 0, lm::backOutFunc);
    }
    // Both pop-ups run the same tween, so one notification is enough; its message starts the timed
    // fade out.
    listPopup->alphaTween.setNotification(this, kTooManyShownMessage);
}

// Fades the pop-ups out after the given delay. With zero or less they vanish at once, and the
// running tweens are stopped first so that a pending fade can't write to the alpha afterwards.
void Scene::hideTooManyTopics(int seconds)
{
    if (seconds <= 0) {
        for (lm::RectShape* popup : {hudPopup, listPopup}) {
            popup->alphaTween.stop(false);
            popup->scaleTween.stop(false);
            popup->alpha = 0;
        }
        return;
    }
    for (lm::RectShape* popup : {hudPopup, listPopup}) {
        runTween(popup->alphaTween, 0, kPopupFadeTime, float(seconds), lm::backInFunc);
        runTween(popup->scaleTween, lm::Point(0, 0, 1), kPopupFadeTime, float(seconds), lm::backInFunc);
    }
    listPopup->alphaTween.setNotification(this, kTooManyHiddenMessage);
}

void Scene::onTransitionInFinished()
{
    updateCounts();
    tagScroller->visible = true;
    hud->visible = true;
    background->visible = true;
    exploreView->activate();
    // The topic list and the prompt belong to exploring, so a scene that returns in lineup mode
    // leaves them alone.
    if (inLineupMode()) return;
    if (hud->numTags() > 0) {
        hud->slideOut(false);
        hud->slideIn();
    }
    if (hud->numTags() < kMostTopics) {
        tagScroller->hide(false);
        tagScroller->show(true, true);
    }
    if (hud->numTags() == 0) prompt->visible = true;
}

const MainView* Scene::holdingMainView() const
{
    for (const lm::Object* above = getParent(); above != nullptr; above = above->getParent()) {
        if (const auto* mainView = dynamic_cast<const MainView*>(above)) return mainView;
    }
    return nullptr;
}

// Hides the controls and shrinks the scene. If a video is playing in the main view, the lineup and
// the explore view are left as they are; otherwise the lineup's bubbles go back to the explore
// view before it's deactivated.
void Scene::transitionOut(int)
{
    tagScroller->visible = false;
    prompt->visible = false;
    titleText->visible = false;
    hud->visible = false;
    const MainView* mainView = holdingMainView();
    if (mainView == nullptr || !mainView->isVideoPlaying()) {
        if (inLineupMode()) {
            lineupView->clearItems();
            // lineupItems is the scene's own copy, so it outlives clearItems, and lineup mode
            // guarantees that it has a front. It may be cleared only after both uses.
            exploreView->addItems(lineupItems);
            exploreView->selectItem(lineupItems.front());
            hud->selectExplore();
            lineupItems.clear();
        }
        exploreView->deactivate();
    }
    runTween(alphaTween, 0.25f, 0.5f, 0, lm::quadOutFunc);
    runTween(scaleTween, lm::Point(0.65f, 0.65f, 1), 0.5f, 0, lm::quadOutFunc);
    // Keeps the shrunken scene centred: 512 - 0.65 * 512 = 179.2 across and 384 - 0.65 * 384 =
    // 134.4 down.
    runTween(positionTween, lm::Point(1024 / 2 - 0.65f * 1024 * 0.5f, 768 / 2 - 0.65f * 768 * 0.5f, 0), 0.5f, 0,
             lm::quadOutFunc);
}

}  // namespace OVL::LiveLayer
