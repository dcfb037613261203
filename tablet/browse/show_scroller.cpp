/*
 * Lays out a column of tiles whose size depends on their distance from the focus line, and turns
 * touches into movement of the whole list. Touches and tweens change only position.y; update then
 * derives each tile's place, scale, alpha and picture state from it. currentIndex is the tile last
 * sent to the line and is set by scrollToIndex, through which taps, snaps and flings all go.
 */
#include "tablet/browse/show_scroller.h"

#include <algorithm>
#include <cmath>

#include "lmcode/source/button.h"
#include "lmcode/source/event.h"
#include "lmcode/source/message_center.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/show_scroller_item.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"
#include "tablet/data/records.h"

namespace OVL::ShowScroller {

namespace {

constexpr float kMinScale = 0.45f;
constexpr float kMinAlpha = 0.25f;
constexpr float kTile = float(OVL::tileHeight);
constexpr float kHalfTile = kTile / 2;
// Equals the height of a tile at kMinScale (218 × 0.45 = 98.1). scrollToIndex relies on this, so
// change the two together.
constexpr float kShrinkAbove = kTile * 0.45f;
constexpr float kShrinkBelow = kTile * 2;
constexpr float kMaxFlingTiles = 20.0f;

}  // namespace

int flingTiles(float v)
{
    const float speed = std::fabs(v);
    if (speed <= OVL::flingMinimum) return 0;
    const float clamped = std::clamp(speed, OVL::flingMinimum, OVL::flingMaximum);
    // A step of 180 gives 170 / 340 × 20 = 10 tiles; one of 26 gives 0.94, truncated to 0.
    const int n = int((clamped - OVL::flingMinimum) / (OVL::flingMaximum - OVL::flingMinimum) * kMaxFlingTiles);
    return v < 0 ? -n : n;
}

Scroller::Scroller() : focusY(OVL::tileHeight / 2 + 157)
{
    addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
    addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT);
    addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT);
}

void Scroller::addItem(Item* item)
{
    item->deactivate();
    // Starting hidden makes the first activate lay the tile out.
    item->visible = false;
    addChild(item);
    items.push_back(item);
    lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, item);
}

void Scroller::clear()
{
    for (Item* item : items) removeChild(item, true);
    items.clear();
    position.y = 0.0f;
    currentIndex = 0;
}

void Scroller::sortByTitle()
{
    // Tiles with equal keys keep the order they were added in. currentIndex isn't adjusted, so it
    // may name another tile afterwards.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item* a, const Item* b) { return a->sortKey() < b->sortKey(); });
}

void Scroller::scrollToIndex(int index, bool animated)
{
    const int last = std::max(int(items.size()) - 1, 0);
    currentIndex = std::clamp(index, 0, last);
    // Once a tile is on the line, those above it are at their smallest, 98.1 points each, so its
    // top lands at focusY − 109 = 157. For index 2 the list goes to 157 − 196.2 = −39.2.
    const float target = float(focusY) - kHalfTile - float(currentIndex) * kShrinkAbove;
    if (animated) {
        Browse::tweenPosition(*this, lm::Point(position.x, target, 0.0f), 0.5f);
    } else {
        // A tween still running would otherwise go on moving the list away from the target.
        positionTween.stop(false);
        position.y = target;
    }
}

void Scroller::snapToNearest()
{
    int nearest = 0;
    float best = 0.0f;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const float distance = std::fabs(position.y + items[i]->position.y - float(focusY));
        if (i == 0 || distance < best) {
            best = distance;
            nearest = int(i);
        }
    }
    scrollToIndex(nearest, true);
}

Item* Scroller::focusedItem() const
{
    if (currentIndex < 0 || currentIndex >= int(items.size())) return nullptr;
    return items[std::size_t(currentIndex)];
}

void Scroller::update()
{
    float total = 0.0f;
    for (Item* item : items) {
        item->position.y = total;
        const float t = position.y + total;
        // How far the tile's centre would be from the line at full size; negative above it. At d =
        // 218 the scale is 1 − 0.55 × 218 / 436 = 0.725 and alpha 0.625.
        const float d = kHalfTile + (t - float(focusY));
        const float s = std::clamp(1.0f - 0.55f * d / (d < 0 ? -kShrinkAbove : kShrinkBelow), kMinScale, 1.0f);
        item->setScale(s);
        item->alpha = kMinAlpha + 0.75f * (s - kMinScale) / (1.0f - kMinScale);
        const float h = kTile * s / 2;
        // Tiles are drawn around their centre, while total runs along their top edges and grows by
        // the scaled height, so shrunken tiles close up.
        item->position.y = total + h;
        total += kTile * s;
        if (t - h > float(OVL::screenHeight) || t + h < 0.0f) {
            item->deactivate();
        } else {
            // No picture is requested while a tween runs, which spares loads for tiles that merely
            // pass by.
            item->activate(!positionTween.isRunning());
        }
    }
}

void Scroller::eventHandler(lm::Event& event)
{
    const lm::Point& touch = event.globalPosition;
    if (event.type == lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT) {
        touchPrevious = touchLast = touch;
        positionTween.stop(false);
    } else if (event.type == lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT) {
        touchPrevious = touchLast;
        const float delta = touch.y - touchLast.y;
        bool pastEnd = false;
        if (!items.empty()) {
            const Item* last = items.back();
            // The end is passed when the last tile's lower edge has risen above the focus line.
            pastEnd = position.y + last->position.y + kHalfTile * last->scale < float(focusY);
        }
        position.y += pastEnd ? delta * 0.25f : delta;
        touchLast = touch;
        // Once the touch is no tap, all tiles let go of their pressed state.
        if (!OVL::touchIsTap)
            for (Item* item : items) item->release(false);
    } else if (event.type == lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT) {
        if (OVL::touchIsTap) return;
        position.y += touch.y - touchLast.y;
        // Spans the last move as well as the final step, since touchPrevious is one move behind
        // touchLast.
        const float v = touch.y - touchPrevious.y;
        snapToNearest();
        const int n = flingTiles(v);
        // Counted from the tile just snapped to. Moving up gives a negative n and so a higher
        // index; scrollToIndex clamps it to the list.
        if (n != 0) scrollToIndex(currentIndex - n, true);
    }
}

void Scroller::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object* sender)
{
    if (message != lm::UI::UI_BUTTON_RELEASED_MESSAGE || !OVL::touchIsTap) return;
    const auto found = std::find(items.begin(), items.end(), sender);
    if (found == items.end()) return;
    const int index = int(found - items.begin());
    if (index != currentIndex) {
        scrollToIndex(index, true);
        return;
    }
    const Item* item = *found;
    if (item->show == nullptr && item->series == nullptr) return;
    lm::Dictionary request;
    if (item->isSeries) {
        request.set("series", static_cast<void*>(item->series));
    } else {
        request.set("show", static_cast<void*>(item->show));
    }
    lm::MessageCenter::broadcastMessage(OVL::viewShowPageMessage, this, request);
}

}  // namespace OVL::ShowScroller
