/*
 * Turns touches and scroll bar drags into the offset pair scrollX and scrollY, and shows the
 * content at that offset. The event and message handlers change the offset, either at once or
 * through the two axis tweens; update then advances the tweens, moves the content and its mask,
 * and fits the bars. Bars have two separate switches: update sets their visibility from the sizes,
 * while touches and messages drive their alpha.
 */
#include "lmcode/source/scroller.h"

#include <algorithm>
#include <cmath>

#include "lmcode/source/easing.h"
#include "lmcode/source/event.h"
#include "lmcode/source/geometry_mask.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/scroller_bar.h"

namespace lm::UI {

namespace {

constexpr float kGlideSeconds = 1.0f;
// A fling carries on for this many times the finger's last move.
constexpr float kFlingFactor = 8.0f;
constexpr float kShownBarAlpha = 0.9f;
constexpr float kBarFadeDelay = 0.5f;
constexpr float kBarFadeSeconds = 0.5f;

}  // namespace

// Members are initialised in the header's order, and two of them rely on it: content points at
// initialContent, and maskShape is taken from the mask declared before it.
Scroller::Scroller()
    : initialContent(std::make_unique<Object>()),
      content(initialContent.get()),
      background(new RectShape(100, 100, 0)),
      mask(std::make_unique<GeometryMask>(new RectShape(100, 100, 0), true, false)),
      maskShape(static_cast<RectShape*>(mask->getShape())),
      verticalBar(new ScrollBar(0)),
      horizontalBar(new ScrollBar(1))
{
    background->fillColor = Color::transparent;
    addChild(background);
    addChild(verticalBar);
    addChild(horizontalBar);
    verticalBar->visible = false;
    horizontalBar->visible = false;
    MessageCenter::addSubscriber(IS_SCROLLING_MESSAGE, this);
}

// The child check leaves alone content that is not in the scroller, such as the initial object or
// content its owner has taken out.
Scroller::~Scroller()
{
    // The content is a child and goes with the other children after this;
    // it must not keep the mask, which goes first.
    if (getChildIndex(content) >= 0) {
        content->removeModifier(mask.get(), false);
    }
}

Scroller* Scroller::setContent(Object* newContent)
{
    // The initial object was never a child, so there is nothing to detach. New content has no mask
    // until setMaskEnabled is called.
    if (content != initialContent.get() && content != newContent) {
        content->removeModifier(mask.get(), false);
        removeChild(content, false);
    }
    content = newContent;
    addChild(content);
    // The bars are raised again so that the added content does not cover them.
    moveChildToFront(verticalBar);
    moveChildToFront(horizontalBar);
    return this;
}

Scroller* Scroller::setSize(int width, int height)
{
    background->reshape(float(width), float(height), 0);
    maskShape->reshape(float(width), float(height), 0);
    verticalBar->setHeight(float(height));
    horizontalBar->setWidth(float(width));
    placeBars();
    return this;
}

Scroller* Scroller::setScrollBarWidth(int width)
{
    scrollBarWidth = width;
    verticalBar->setWidth(float(width));
    horizontalBar->setHeight(float(width));
    placeBars();
    return this;
}

Scroller* Scroller::setScrollBarPlacement(int newPlacement)
{
    placement = newPlacement;
    return this;
}

Scroller* Scroller::setVerticalScrollBarVisible(bool shown)
{
    verticalBarShown = shown;
    verticalBar->visible = shown;
    return this;
}

Scroller* Scroller::setHorizontalScrollBarVisible(bool shown)
{
    horizontalBarShown = shown;
    horizontalBar->visible = shown;
    return this;
}

Scroller* Scroller::setMaskEnabled(bool enabled)
{
    // Removing first keeps a second enable from attaching the mask twice.
    content->removeModifier(mask.get(), false);
    if (enabled) {
        content->addModifier(mask.get());
    }
    return this;
}

Scroller* Scroller::enableScrolling(bool enabled)
{
    scrollingEnabled = enabled;
    // Alpha 0 hides the bars until showBar raises it; visible cannot serve for this, as update
    // overwrites it.
    verticalBar->alpha = 0;
    horizontalBar->alpha = 0;
    addEvent(LM_TOUCH_BEGAN_INSIDE_EVENT, this);
    addEvent(LM_TOUCH_MOVED_EVERYWHERE_EVENT, this);
    addEvent(LM_TOUCH_ENDED_EVERYWHERE_EVENT, this);
    addEvent(LM_TOUCH_CANCELLED_EVENT, this);
    return this;
}

Scroller* Scroller::setScrollBarColor(const Color& color)
{
    verticalBar->thumb->shape->fillColor = color;
    horizontalBar->thumb->shape->fillColor = color;
    return this;
}

Scroller* Scroller::setScrollThumbCornerRadius(float radius)
{
    for (ScrollBar* bar : {verticalBar, horizontalBar}) {
        // The radius is kept on the thumb as well, because updateBar reshapes the thumb with it on
        // later updates.
        bar->thumb->cornerRadius = radius;
        bar->thumb->shape->reshape(bar->thumb->shape->getWidth(), bar->thumb->shape->getHeight(), radius);
    }
    return this;
}

Scroller* Scroller::setScrollTrackVisible(bool shown)
{
    verticalBar->track->visible = shown;
    horizontalBar->track->visible = shown;
    return this;
}

void Scroller::placeBars()
{
    if (placement == BarsOutside) {
        verticalBar->position.x = maskShape->getWidth();
        horizontalBar->position.y = maskShape->getHeight();
    } else if (placement == BarsInside) {
        // In a window 320 wide, a bar 5 thick goes to x 315; outside placement puts it at 320.
        verticalBar->position.x = maskShape->getWidth() - verticalBar->width;
        horizontalBar->position.y = maskShape->getHeight() - horizontalBar->height;
    }
}

void Scroller::update()
{
    scrollXTween.update();
    scrollYTween.update();
    content->position = Point(scrollX, scrollY, 0);
    // The mask is a modifier of the content and moves with it, so the opposite offset holds it
    // still. At scrollY -40 the content sits 40 higher and the mask 40 lower within it.
    maskShape->position = Point(-scrollX, -scrollY, 0);
    canScrollVertically = content->getHeight() > maskShape->getHeight();
    canScrollHorizontally = content->getWidth() > maskShape->getWidth();
    verticalBar->visible = canScrollVertically;
    if (canScrollVertically) {
        updateBar(*verticalBar, true);
    }
    horizontalBar->visible = canScrollHorizontally && horizontalBarShown;
    if (horizontalBar->visible) {
        updateBar(*horizontalBar, false);
    }
}

// Sizes and places one bar's thumb. The content must be longer than the window, as update has
// checked: otherwise the divisor in the thumb's position could be zero.
void Scroller::updateBar(ScrollBar& bar, bool vertical)
{
    const ScrollBar& across = vertical ? *horizontalBar : *verticalBar;
    const float visibleLength = vertical ? maskShape->getHeight() : maskShape->getWidth();
    const float contentLength = vertical ? content->getHeight() : content->getWidth();
    RectShape& trackShape = *bar.track->shape;
    float length = visibleLength;
    if (placement == BarsInside && across.visible) {
        // Both bars inside: this one stops short of the other's corner.
        length = visibleLength - float(scrollBarWidth);
        if (vertical) {
            trackShape.reshape(trackShape.getWidth(), length, 0);
            bar.height = length;
        } else {
            trackShape.reshape(length, trackShape.getHeight(), 0);
            bar.width = length;
        }
    }
    // A window of 200 on content of 800 gives 200 / 800 * 200 = 50. With both bars inside and 5
    // thick, length is 195 and the result 48.75 is cut to 48.
    const float thumbLength = std::trunc(length / contentLength * visibleLength);
    RectShape& thumbShape = *bar.thumb->shape;
    if (vertical) {
        thumbShape.reshape(thumbShape.getWidth(), thumbLength, bar.thumb->cornerRadius);
    } else {
        thumbShape.reshape(thumbLength, thumbShape.getHeight(), bar.thumb->cornerRadius);
    }
    if (!scrollingEnabled) {
        return;
    }
    const float travel = (vertical ? bar.height : bar.width) - thumbLength;
    const float scrolled = vertical ? scrollY : scrollX;
    // With window 200, content 800 and a thumb of 50, travel is 150, and scrollY -300 gives 150 *
    // -300 / -600 = 75. The clamp holds the thumb at the bar's end while the content is dragged
    // past its own; max keeps the upper bound from dropping below the lower, which std::clamp
    // forbids.
    const float along = std::clamp(travel * scrolled / (visibleLength - contentLength), 0.0f, std::max(travel, 0.0f));
    bar.thumbX = vertical ? 0 : along;
    bar.thumbY = vertical ? along : 0;
}

void Scroller::eventHandler(Event& event)
{
    if (!scrollingEnabled) {
        return;
    }
    const bool canScroll = canScrollVertically || canScrollHorizontally;
    switch (event.type) {
    case LM_TOUCH_BEGAN_INSIDE_EVENT:
        touching = true;
        touchStart = touchPrevious = touchCurrent = event.globalPosition;
        if (verticalBarShown) {
            showBar(*verticalBar, scrollYTween);
        }
        if (horizontalBarShown) {
            showBar(*horizontalBar, scrollXTween);
        }
        break;
    case LM_TOUCH_MOVED_EVERYWHERE_EVENT:
        touchPrevious = touchCurrent;
        if (touching && canScroll) {
            touchCurrent = event.globalPosition;
            const Point moved = touchCurrent - touchPrevious;
            scrollBy(moved.x, moved.y, false);
        }
        break;
    case LM_TOUCH_ENDED_EVERYWHERE_EVENT:
        if (touching && canScroll) {
            // A last step of 6 asks for a glide of 48 more, which scrollBy cuts off at the ends.
            const Point fling = (touchCurrent - touchPrevious) * kFlingFactor;
            scrollBy(fling.x, fling.y, true);
        }
        touching = false;
        break;
    case LM_TOUCH_CANCELLED_EVENT:
        // The platform took the touch away: no fling, but content dragged
        // beyond an end glides back, and the next touch starts afresh.
        if (touching && canScroll) {
            // A zero move is enough, because the animated branch of scrollBy clamps the target:
            // scrollY 30 glides back to 0.
            scrollBy(0, 0, true);
        }
        touching = false;
        break;
    default:
        break;
    }
}

void Scroller::scrollBy(float dx, float dy, bool animated)
{
    const float minX = maskShape->getWidth() - content->getWidth();
    const float minY = maskShape->getHeight() - content->getHeight();
    float x = horizontalBarShown ? scrollX + dx : scrollX;
    float y = scrollY + dy;
    if (animated) {
        x = std::max(std::min(x, 0.0f), minX);
        y = std::max(std::min(y, 0.0f), minY);
    } else {
        // Beyond either end the content follows the finger at half speed.
        if (y > 0 || y < minY) {
            // Half of the step is taken back: from 0, a drag of 10 first gives 10 and ends at 5.
            y -= dy / 2;
        }
        if (horizontalBarShown && (x > 0 || x < minX)) {
            x -= dx / 2;
        }
    }
    scrollTo(x, y, animated);
}

void Scroller::scrollTo(float x, float y, bool animated)
{
    if (!animated) {
        // A running glide would overwrite the new offset at the next update, so it is stopped
        // first.
        scrollXTween.stop(false);
        scrollYTween.stop(false);
        scrollX = x;
        scrollY = y;
        return;
    }
    for (auto [tween, target] : {std::pair{&scrollXTween, x}, std::pair{&scrollYTween, y}}) {
        tween->reset();
        // Starting from the current offset lets a new glide take over in the middle of an old one
        // without a jump.
        tween->startValue = *tween->target;
        tween->endValue = target;
        tween->setTweenFunction(quadOutFunc).setDuration(kGlideSeconds).setDelay(0);
        // Set again for each glide, because showBar clears it at a touch.
        tween->setNotification(this, "");
        tween->start();
    }
}

void Scroller::messageHandler(const std::string& message, const Dictionary&, Object* sender)
{
    if (message == IS_SCROLLING_MESSAGE) {
        if (sender == verticalBar) {
            // Reverses updateBar's mapping: a thumb at 75 on a bar of 200 with content of 800
            // gives -(75 / 200) * 800 = -300. The bars of other scrollers match neither sender
            // test and leave the offset as it is.
            scrollY = -(verticalBar->thumbY / verticalBar->height) * content->getHeight();
        } else if (sender == horizontalBar) {
            scrollX = -(horizontalBar->thumbX / horizontalBar->width) * content->getWidth();
        }
    }
    // The message's name is not tested here, so whatever message arrives starts the fade.
    if (scrollingEnabled) {
        hideBar(*verticalBar);
        hideBar(*horizontalBar);
    }
}

void Scroller::showBar(ScrollBar& bar, TweenBase& axisTween)
{
    // A glide that is still running must not hide the bar the finger shows.
    axisTween.setNotification(nullptr, "");
    bar.alphaTween.stop(false);
    bar.alpha = kShownBarAlpha;
}

void Scroller::hideBar(ScrollBar& bar)
{
    bar.alphaTween.reset();
    bar.alphaTween.startValue = bar.alpha;
    bar.alphaTween.endValue = 0;
    bar.alphaTween.setTweenFunction(quadOutFunc).setDuration(kBarFadeSeconds).setDelay(kBarFadeDelay);
    bar.alphaTween.start();
}

}  // namespace lm::UI
