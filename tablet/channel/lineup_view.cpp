/*
 * Scrolls the lineup by moving one container and derives everything else from its y position.
 * Touches, flings and row taps change that position; on each update layoutRows sizes and spaces
 * the rows, then rows are shown or hidden, the first row is pinned and the mask is moved. snapTo
 * picks the row to rest on and scrollToIndex carries it out, being the place where a new selection
 * is made after setItems. bubbles_ and rows_ run in parallel, so the same index means the same
 * show in both.
 */
#include "tablet/channel/lineup_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "lmcode/source/easing.h"
#include "lmcode/source/event.h"
#include "lmcode/source/geometry_mask.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/fling.h"
#include "tablet/channel/info_popup.h"
#include "tablet/channel/item.h"
#include "tablet/channel/lineup_playlist.h"
#include "tablet/channel/lineup_row.h"
#include "tablet/core/analytics.h"
#include "tablet/core/touch_flags.h"
#include "tablet/data/globals.h"

namespace OVL::LiveLayer {
InfoPopup* lineupInfoPopup = nullptr;
}

namespace OVL::LiveLayer::LineupView {

namespace {

constexpr float kRowHeight = 200;
// A row swells while it is within this distance of the focus line, and rows below that range are
// pushed down by twice as much.
constexpr float kSwell = 50;
constexpr float kFlingCap = 1500;
constexpr float kFlingMaxMove = 350;
constexpr float kDragSlop = 10;

}  // namespace

View::View()
{
    container_ = addChild(new lm::Object());
    container_->position = lm::Point(kListX, kFocusY, 0);
    auto* shape = new lm::RectShape(float(screenWidth), float(screenHeight), 0);
    // The shape is placed in the container's space, so -526 puts its left edge at the window's
    // left.
    shape->position = lm::Point(-kListX, -kRowHeight, 0);
    mask = std::make_unique<lm::GeometryMask>(shape, true, false);
    // Without rows the mask would clip nothing: it is drawn only while there are rows.
    mask->enabled = false;
    container_->addModifier(mask.get());
    header_ = addChild(new lm::Object());
    header_->position = lm::Point(kListX, kHeaderY, 0);
    header_->visible = false;
    // The popup must exist before hideInfo, which dereferences it.
    lineupInfoPopup = new InfoPopup(1);
    hideInfo();
    addEvent(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, this);
    addEvent(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, this);
    addEvent(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, this);
    lm::MessageCenter::addSubscriber(lineupItemInfoToggledOffMessage, this);
    lm::MessageCenter::addSubscriber(lineupItemInfoToggledOnMessage, this);
    lm::MessageCenter::addSubscriber(lineupItemReleasedMessage, this);
}

View::~View()
{
    // The mask is a member and is destroyed before the base class's destructor runs, so the
    // container has to let go of it first.
    container_->removeModifier(mask.get(), false);
}

lm::RectShape* View::maskShape() const { return static_cast<lm::RectShape*>(mask->getShape()); }

// Works in two passes: the rows need their laid-out positions before the bubbles can be converted
// into row space. New entries are appended, so call clearItems before giving it another lineup.
void View::setItems(const std::vector<LiveLayer::Item*>& bubbles)
{
    container_->position.y = kFocusY;
    for (LiveLayer::Item* bubble : bubbles) {
        bubbles_.push_back(bubble);
        auto* row = container_->addChild(new Item(int(rows_.size())));
        rows_.push_back(row);
        lm::MessageCenter::addSubscriber(lm::UI::UI_BUTTON_RELEASED_MESSAGE, this, row);
    }
    mask->enabled = !rows_.empty();
    layoutRows();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        LiveLayer::Item* bubble = bubbles_[i];
        // With the view at the window's origin, a bubble at (400, 500) is (-126, 225) in the
        // container; row 1 lies at y 110 + 100 = 210, so the bubble starts at (-126, 15) in its
        // row and does not jump.
        bubble->position = container_->globalToLocal(bubble->position) - rows_[i]->position;
        rows_[i]->attachBubble(bubble);
    }
    if (!rows_.empty()) selected = rows_.front();
}

void View::clearItems()
{
    for (Item* row : rows_) {
        LiveLayer::Item* bubble = row->bubble();
        // A bubble that now has another parent keeps its position.
        if (bubble == nullptr || bubble->getParent() != row) continue;
        bubble->position = row->localToGlobal(bubble->position);
        std::erase(bubbles_, bubble);
        // Bubbles leave their rows before the rows are deleted below, or they would be deleted as
        // children.
        row->detachBubble();
    }
    container_->removeAllChildren(true);
    // A pinned row is a child of the header, so both parents have to be emptied.
    header_->removeAllChildren(true);
    header_->visible = false;
    bubbles_.clear();
    rows_.clear();
    mask->enabled = false;
    selected = nullptr;
    pinned = nullptr;
    // Comes after rows_ is cleared, because hideInfo walks the rows and these are deleted.
    hideInfo();
}

// Starts each row from its plain pitch position, measures its distance d from the focus line, then
// adds the offset that makes room for the expanded row. Because it starts afresh, repeated calls
// do not add up.
void View::layoutRows()
{
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Item* row = rows_[i];
        row->position = lm::Point(0, float(i) * kRowPitch, 0);
        const float d = container_->position.y + row->position.y - kFocusY;
        float scale = lineupItemMinScale;
        float offset = d > 0 ? 2 * kSwell : 0;
        if (std::fabs(d) <= kSwell) {
            // A cosine shapes the swell: d = 0 gives c = -1, scale 1 and offset 50; d = 25 gives c
            // = -0.71, scale 0.85 and offset 57; d = -25 gives the same scale and offset 43.
            const float angle = std::numbers::pi_v<float> - (d / (2 * kSwell)) * std::numbers::pi_v<float>;
            const float c = std::cos(angle);
            scale = (1 - c) / 2;
            offset = d >= 0 ? kSwell + kSwell * (c + 1) / 2 : kSwell * (1 - c) / 2;
        }
        row->setExpansion(scale);
        row->position.y += offset;
    }
}

void View::update()
{
    if (rows_.empty()) return;
    layoutRows();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        Item* row = rows_[i];
        const float top = row->position.y + container_->position.y;
        // Row 0 is shown wherever the list stands, since it may be the pinned one; the others are
        // shown only while they overlap the screen's height.
        if (i == 0 || (top <= float(screenHeight) && top + kRowHeight * row->expansion() >= 0)) {
            row->showRow();
        } else {
            row->hideRow();
        }
    }
    lm::RectShape* shape = maskShape();
    // Here the first row is far above the focus line and has offset 0, so it stands at window y 65
    // in either parent and changing parents does not move it.
    if (container_->position.y < kHeaderY) {
        if (pinned == nullptr) {
            pinned = rows_.front();
            container_->removeChild(pinned, false);
            header_->addChild(pinned);
            header_->visible = true;
        }
        // Clips the list just below the pinned row. With the container at -55 and a header 80
        // high, y is 65 + 55 + 40 + 5 = 165, which is window y 110.
        shape->position.y = header_->position.y - container_->position.y + header_->getHeight() * 0.5f + 5;
    } else {
        if (pinned != nullptr) {
            header_->removeChild(pinned, false);
            container_->addChild(pinned);
            header_->visible = false;
            pinned = nullptr;
        }
        shape->position.y = -kRowHeight;
    }
}

// Takes the container y that a movement would end at, not the current one. Beyond either end it
// picks the first or last row and animates whatever the caller asked; in between, the nearest row
// wins, and the earlier one on a tie.
void View::snapTo(float y, bool animated)
{
    const int n = int(rows_.size());
    if (n == 0) return;
    int index = 0;
    if (y > kFocusY - kRowHeight * 0.5f) {
        animated = true;
    } else if (std::trunc(rows_.back()->position.y + y) < kFocusY) {
        index = n - 1;
        animated = true;
    } else {
        float nearest = 0;
        for (int i = 0; i < n; ++i) {
            const float distance = std::fabs(rows_[i]->position.y + y - kFocusY);
            if (i == 0 || distance < nearest) {
                nearest = distance;
                index = i;
            }
        }
    }
    scrollToIndex(index, animated);
}

// An index out of range changes nothing. The row counts as selected at once, before the glide
// ends, and the popup closes because it described the previous selection.
void View::scrollToIndex(int index, bool animated)
{
    if (index < 0 || index >= int(rows_.size())) return;
    // Row 3, for example, rests with the container at 275 - 330 = -55.
    const float target = kFocusY - float(index) * kRowPitch;
    if (animated) {
        Browse::tweenPosition(*container_, lm::Point(container_->position.x, target, 0), 0.5f);
    } else {
        // A glide still running would overwrite the position set next.
        container_->positionTween.stop(false);
        container_->position.y = target;
    }
    selected = rows_[index];
    hideInfo();
}

void View::hideInfo()
{
    lineupInfoPopup->visible = false;
    for (Item* row : rows_) {
        // Rows that have not been shown yet have no info button.
        if (row->infoButton() != nullptr) row->infoButton()->toggleOff();
    }
}

void View::placeInfoPopup(const Show& show)
{
    if (selected == nullptr) return;
    lineupInfoPopup->visible = true;
    // The show is set before the popup is measured for its position.
    lineupInfoPopup->setShow(show);
    const lm::Point p = selected->infoButtonPosition();
    // The popup is not placed in the list's space, so the container's and the row's positions are
    // added to the button's.
    lineupInfoPopup->position =
        lm::Point(std::trunc(container_->position.x + p.x - lineupInfoPopup->width() + 20),
                  std::trunc(container_->position.y + selected->position.y + p.y -
                             lineupInfoPopup->getHeight() * 0.5f + 31),
                  0);
}

void View::eventHandler(lm::Event& event)
{
    if (bubbles_.empty()) return;
    const lm::Point point = event.globalPosition;
    if (event.type == lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT) {
        // A touch on the open popup does not start a drag.
        if (lineupInfoPopup->visible && lineupInfoPopup->pointInside(point.x, point.y, point.z, true)) return;
        dragging = true;
        startPoint = previousPoint = lastPoint = point;
    } else if (event.type == lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT) {
        if (!dragging) return;
        if (!touchIsTap && std::fabs(point.y - startPoint.y) > kDragSlop) {
            // Once the touch is a drag, the rows drop their pressed state.
            for (Item* row : rows_) row->release(false);
            hideInfo();
        }
        previousPoint = lastPoint;
        float dy = point.y - lastPoint.y;
        const float y = container_->position.y;
        // Past either end the list follows at a third of the finger's speed: 30 down moves it 10.
        if (y > kFocusY || y + rows_.back()->position.y < kFocusY) dy /= 3;
        container_->position.y += dy;
        lastPoint = point;
    } else if (event.type == lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT) {
        dragging = false;
        container_->position.y += point.y - lastPoint.y;
        // Measured from the point before the last one, so a touch that ends where it last moved
        // still has speed: moves to 300 and 340, ending at 340, give 40.
        const float v = point.y - previousPoint.y;
        snapTo(container_->position.y + Browse::flingDistance(v, kFlingMaxMove, kFlingCap), true);
    }
}

// Sends the whole lineup with the selected row's index as the starting group. It reads rows_
// rather than the container's children, so a pinned row keeps its place; a row must be selected.
void View::playLineup()
{
    const auto found = std::find(rows_.begin(), rows_.end(), selected);
    const int group = int(found - rows_.begin());
    std::vector<LiveLayer::Item*> lineup;
    for (const Item* row : rows_) lineup.push_back(row->bubble());
    broadcastLineup(lineup, this, &group);
    trackMenuSelection("Create Your Channel", "Play Video Lineup");
}

void View::messageHandler(const std::string& message, const lm::Dictionary&, lm::Object* sender)
{
    if (bubbles_.empty()) return;
    if (message == lm::UI::UI_BUTTON_RELEASED_MESSAGE) {
        const auto found = std::find(rows_.begin(), rows_.end(), sender);
        // A tap on the selected row needs no scrolling and leaves its popup as it is.
        if (found != rows_.end() && *found != selected) scrollToIndex(int(found - rows_.begin()), true);
    } else if (message == lineupItemReleasedMessage) {
        if (sender == selected && selected != nullptr) playLineup();
    } else if (message == lineupItemInfoToggledOnMessage) {
        if (selected != nullptr && selected->bubble() != nullptr) placeInfoPopup(*selected->bubble()->show());
    } else if (message == lineupItemInfoToggledOffMessage) {
        hideInfo();
    }
}

}  // namespace OVL::LiveLayer::LineupView
