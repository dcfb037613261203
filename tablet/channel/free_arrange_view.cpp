/*
 * Floats the matched shows as bubbles around one selected bubble, using simple particle forces,
 * and pans the view so that the selected one rests at a fixed anchor. Bubbles enter and leave with
 * global positions and live in local ones in between. selectItem sets the selection, the pan
 * target and the lineup order; update then titles further bubbles from time to time and moves and
 * fades them all. Touches drag the view, while messages from the bubbles select them or open the
 * info pop-up, but only while the view is active.
 */
#include "tablet/channel/free_arrange_view.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "lmcode/source/button.h"
#include "lmcode/source/easing.h"
#include "lmcode/source/elapsed_time.h"
#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "tablet/channel/info_popup.h"
#include "tablet/channel/item.h"
#include "tablet/channel/lineup_playlist.h"
#include "tablet/channel/random_unit.h"
#include "tablet/channel/topic_list_state.h"
#include "tablet/core/analytics.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"

namespace OVL::LiveLayer {

// Made by the FreeArrangeView constructor, added as a child by the scene, and set back to null
// when the scene is destroyed.
InfoPopup* exploreInfoPopup = nullptr;

namespace {

constexpr float kAlphaFloor = 0.15f;
constexpr float kAlphaCap = 0.6f;
constexpr float kAlphaStep = 0.05f;
constexpr float kRectMargin = 35.0f;
constexpr float kNeighbourRadius = 200.0f;
constexpr float kAdvanceDistance = 200.0f;
constexpr int kAdvanceMillis = 3000;
constexpr int kSlowAdvanceMillis = 8000;
constexpr std::size_t kMostTitled = 3;

// Points on the border count as outside.
bool strictlyInside(const lm::Rect& rect, const lm::Point& p)
{
    return p.x > rect.x && p.x < rect.x + rect.width && p.y > rect.y && p.y < rect.y + rect.height;
}

bool contains(const std::vector<Item*>& list, const Item* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

FreeArrangeView::FreeArrangeView() : viewWidth(float(screenWidth))
{
    exploreInfoPopup = new InfoPopup(0);
    // Uses exploreInfoPopup, so the pop-up has to exist by now.
    hideInfoPopup();
    addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, this);
    addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, this);
    addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, this);
    addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, this);
    lm::MessageCenter::addSubscriber(itemReleasedMessage, this);
    lm::MessageCenter::addSubscriber(itemInfoToggledOffMessage, this);
    lm::MessageCenter::addSubscriber(itemInfoToggledOnMessage, this);
}

// Expects a global position. A bubble already in this view is left alone, which also keeps its
// position from being converted twice. The clamp lets a bubble start just beyond the edge: with a
// view 1024 wide and a bubble 100 wide, x stays within -612 to 512. The vertical limits use half
// the width too.
void FreeArrangeView::addItem(Item* item)
{
    if (item->getParent() == this) return;
    const lm::Point local = globalToLocal(item->position);
    const float half = viewWidth * 0.5f;
    item->position.x = std::clamp(local.x, -half - item->getWidth(), half);
    item->position.y = std::clamp(local.y, -half - item->getHeight(), half);
    items_.push_back(item);
    addChild(item);
}

void FreeArrangeView::addItems(const std::vector<Item*>& list)
{
    for (Item* item : list) addItem(item);
}

// Forgets the old bubbles without detaching them, so they must have been removed beforehand, as
// showLineup does with removeAllItems. One that was still a child here would be skipped by addItem
// and missing from the list.
void FreeArrangeView::setItems(const std::vector<Item*>& list)
{
    items_.clear();
    lineupOrder_.clear();
    addItems(list);
}

// Reverses addItem: the position becomes global again while the bubble is still in the list, and
// it's dropped from all three lists so that none keeps a stale pointer. The bubble isn't deleted.
// If it was the selected one, the view pans back to the anchor.
void FreeArrangeView::removeItem(Item* item)
{
    if (!contains(items_, item)) return;
    item->position = localToGlobal(item->position);
    std::erase(items_, item);
    std::erase(lineupOrder_, item);
    std::erase(visited_, item);
    removeChild(item, false);
    if (item == selected) {
        selected = nullptr;
        panTo(kAnchorX, kAnchorY);
    }
}

void FreeArrangeView::removeAllItems()
{
    while (!items_.empty()) removeItem(items_.front());
    selected = nullptr;
    hideInfoPopup();
}

void FreeArrangeView::hideInfoPopup()
{
    exploreInfoPopup->visible = false;
    if (selected != nullptr) selected->infoButton()->toggleOff();
}

void FreeArrangeView::placeInfoPopup()
{
    if (selected == nullptr) return;
    const lm::Point i = selected->infoButtonPosition();
    const float pw = exploreInfoPopup->width();
    const float ph = exploreInfoPopup->frameBottom();
    // The pop-up isn't a child of this view, so the view's own position is added. It sits mostly
    // left of the info button: at a width of 320 it starts 0.8125 * 320 = 260 points to the left,
    // with its frame's bottom 20 below the button's position.
    exploreInfoPopup->position = lm::Point(std::trunc(selected->position.x + i.x - 0.8125f * pw),
                                           std::trunc(selected->position.y + i.y - ph + 20), 0) +
                                 position;
}

// Makes a bubble the centre of the view. Choosing the one already selected sends out the lineup
// instead. The previous selection keeps its title as the first visited bubble, and the rest float.
// Bubbles not in this view are ignored.
void FreeArrangeView::selectItem(Item* item)
{
    std::cout << "Setting selected item" << std::endl;
    if (!contains(items_, item)) return;
    if (item == selected && item->mode() == kSelectedMode) {
        broadcastLineup(lineupOrder_, this, nullptr);
        return;
    }
    clearVisited();
    lastAdvanceTime = float(lm::getElapsedTimeMillis());
    Item* previous = selected;
    for (Item* other : items_) {
        if (other == previous) {
            other->setMode(kTitledMode, true, false);
            visited_.push_back(other);
        } else {
            other->setMode(kFloatingMode, true, false);
        }
    }
    selected = item;
    item->alpha = 1;
    item->visible = true;
    item->setMode(kSelectedMode, true, previous == nullptr);
    // The resting place that applyForces pulls the selected bubble back to after a drag.
    selectedTarget = item->position;
    rebuildLineupOrder();
    moveChildToFront(item);
    // View position plus bubble position then equals the anchor: a bubble at (100, 50) sends the
    // view to the anchor minus (100, 50).
    panTo(kAnchorX - item->position.x, kAnchorY - item->position.y);
    hideInfoPopup();
    trackMenuSelection("Create Your Channel", "Select Item Explore");
}

// Puts the selected bubble first, then the others by falling number of topics: counts 1, 3 and 2
// come out as 3, 2, 1. Equal counts keep their order in items_, and bubbles without a topic are
// left out. Needs a selection.
void FreeArrangeView::rebuildLineupOrder()
{
    lineupOrder_.clear();
    lineupOrder_.push_back(selected);
    int most = 0;
    for (const Item* item : items_) {
        if (item != selected) most = std::max(most, item->numTopics());
    }
    for (int count = most; count >= 1; --count) {
        for (Item* item : items_) {
            if (item != selected && item->numTopics() == count) lineupOrder_.push_back(item);
        }
    }
}

void FreeArrangeView::activate()
{
    if (selected != nullptr) {
        Item* again = selected;
        // Cleared so that selectItem neither takes this for a second tap, which would send out the
        // lineup, nor treats the bubble as its own predecessor.
        selected = nullptr;
        selectItem(again);
    }
    active = true;
}

// Sets every bubble floating but keeps the selected pointer, which activate uses to restore the
// selection.
void FreeArrangeView::deactivate()
{
    if (selected != nullptr && !items_.empty()) {
        for (Item* item : items_) {
            clearVisited();
            item->setMode(kFloatingMode, true, false);
        }
    }
    active = false;
}

void FreeArrangeView::clearVisited()
{
    for (Item* item : visited_) item->setMode(kFloatingMode, true, false);
    visited_.clear();
}

// Takes global coordinates and widens the rectangle by 35 on each side, so bubbles start fading
// before they reach it: 200 by 100 becomes 270 by 170.
void FreeArrangeView::setHudRect(float x, float y, float w, float h)
{
    hudRect_ = lm::Rect(x - kRectMargin, y - kRectMargin, w + 2 * kRectMargin, h + 2 * kRectMargin);
}

void FreeArrangeView::setListRect(float x, float y, float w, float h)
{
    listRect_ = lm::Rect(x - kRectMargin, y - kRectMargin, w + 2 * kRectMargin, h + 2 * kRectMargin);
}

void FreeArrangeView::panTo(float x, float y)
{
    positionTween.reset();
    positionTween.startValue = position;
    positionTween.endValue = lm::Point(std::trunc(x), std::trunc(y), 0);
    positionTween.setTweenFunction(lm::quadOutFunc).setDuration(kPanDuration).setDelay(0);
    positionTween.start();
}

int FreeArrangeView::totalVideos() const
{
    int total = 0;
    for (const Item* item : items_) total += int(item->show()->clips.size());
    return total;
}

int FreeArrangeView::totalRunningTime() const
{
    int total = 0;
    for (const Item* item : items_) total += item->show()->totalDuration(true);
    return total;
}

// Titles the nearest bubble not yet visited that lies more than 200 from the selected one: of
// distances 150, 260 and 400 it takes 260. visited_ works as a queue, so a fourth title sends the
// oldest back to floating. The caller makes sure there is a selection.
void FreeArrangeView::advance()
{
    Item* nearest = nullptr;
    float nearestDistance = 0;
    for (Item* item : items_) {
        if (item == selected || contains(visited_, item)) continue;
        const float distance = item->position.getDist(selected->position);
        if (distance <= kAdvanceDistance) continue;
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = item;
            nearestDistance = distance;
        }
    }
    if (nearest == nullptr) return;
    nearest->visible = true;
    nearest->alpha = 1;
    nearest->setMode(kTitledMode, true, false);
    visited_.push_back(nearest);
    if (visited_.size() > kMostTitled) {
        visited_.front()->setMode(kFloatingMode, true, false);
        visited_.erase(visited_.begin());
    }
}

void FreeArrangeView::update()
{
    if (exploreInfoPopup->visible) placeInfoPopup();
    const int now = lm::getElapsedTimeMillis();
    // Up to two titled bubbles, the next follows after 3 seconds; with three, each change waits 8.
    const int wait = visited_.size() > 2 ? kSlowAdvanceMillis : kAdvanceMillis;
    if (selected != nullptr && active && float(now) - lastAdvanceTime > float(wait)) {
        advance();
        lastAdvanceTime = float(now);
    }
    applyForces();
}

void FreeArrangeView::applyForces()
{
    // Sorted by x so that the neighbour loop can stop at the first bubble 200 or more away across,
    // instead of testing every pair.
    std::sort(items_.begin(), items_.end(), [](const Item* a, const Item* b) { return lm::Particle::compareX(a, b); });
    for (Item* item : items_) item->reset();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        Item* b = items_[i];
        if (b->mode() == kSelectedMode) continue;
        b->falloff = false;
        if (selected == nullptr) {
            b->attract(0, 0, 5 * viewWidth, 1.0f);
        } else {
            const float tx = selected->position.x + 0.25f * selected->getWidth();
            const float ty = selected->position.y;
            // The pull reaches across twice the view's width, while the stronger push acts within
            // 600, so bubbles gather around the selected one and not on top of it.
            b->attract(tx, ty, 2 * viewWidth, 2.0f);
            b->repel(tx, ty, 600.0f, 5.0f);
            b->orbit(tx, ty, 600.0f, 0.25f);
        }
        b->falloff = true;
        for (std::size_t k = i; k < items_.size(); ++k) {
            Item* other = items_[k];
            if (b->position == other->position) {
                const float r = randomUnit();
                b->position += lm::Point(r, r, 0);
            }
            if (std::fabs(other->position.x - b->position.x) >= kNeighbourRadius) break;
            b->repelParticle(*other, kNeighbourRadius, 1.5f);
            b->orbitParticle(*other, kNeighbourRadius, 0.375f);
        }
    }
    if (selected != nullptr) {
        selected->applyDamping();
        selected->step();
        // Covers a fifth of the remaining way at each update: an offset of 100 shrinks to 80, then
        // 64.
        selected->position += (selectedTarget - selected->position) * 0.2f;
    }
    for (Item* b : items_) {
        if (b->mode() == kSelectedMode) continue;
        b->applyDamping();
        b->step();
        const lm::Point p = localToGlobal(b->position);
        b->visible = !(p.x < -b->getWidth() || p.x > float(screenWidth) || p.y < -b->getHeight() ||
                       p.y > float(screenHeight));
        // Under the display or the list a bubble fades by 0.05 an update, taking about nine
        // updates from 0.6 to 0.15. Elsewhere titled ones rise to 1 and others to 0.6; one that
        // has just lost its title drops to 0.6 at once.
        if (strictlyInside(hudRect_, p) || strictlyInside(listRect_, p)) {
            b->hideInfo(false);
            if (b->alpha > kAlphaFloor) b->alpha -= kAlphaStep;
        } else if (b->mode() == kTitledMode) {
            b->alpha = std::min(b->alpha + kAlphaStep, 1.0f);
            b->showTitle(false);
        } else {
            b->alpha = std::min(b->alpha + kAlphaStep, kAlphaCap);
        }
    }
}

void FreeArrangeView::eventHandler(lm::Event& event)
{
    const lm::Point touch = event.globalPosition;
    if (event.type == lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT) {
        // A touch on the open list must not drag the view behind it.
        if (!tagListOpen || touch.x < float(tagListLeft)) {
            lastTouch = touch;
            dragging = true;
        }
    } else if (event.type == lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT) {
        if (!dragging) return;
        if (selected != nullptr) {
            const lm::Point d = touch - lastTouch;
            // The view follows at half the finger's speed while the selected bubble moves back
            // within it: for 100 points of drag the others shift 50 on screen and the selected one
            // only 10.
            position += d * 0.5f;
            selected->position += d * -0.4f;
            // While its info button is held the pop-up stays, leaving the change to the button's
            // own toggle.
            if (!selected->infoButton()->isPressed()) hideInfoPopup();
        }
        lastTouch = touch;
    } else if (event.type == lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT) {
        dragging = false;
        if (selected != nullptr && !selected->infoButton()->isPressed()) hideInfoPopup();
    }
}

void FreeArrangeView::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object* sender)
{
    if (!active) return;
    if (message == itemReleasedMessage) {
        auto* item = dynamic_cast<Item*>(sender);
        if (item != nullptr) selectItem(item);
    } else if (message == itemInfoToggledOnMessage) {
        if (selected == nullptr) return;
        exploreInfoPopup->setShow(*selected->show());
        exploreInfoPopup->visible = true;
        placeInfoPopup();
        trackMenuSelection("Create Your Channel", "Info Pressed");
    } else if (message == itemInfoToggledOffMessage) {
        hideInfoPopup();
    }
}

}  // namespace OVL::LiveLayer
