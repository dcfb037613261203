/*
 * Turns pans, requested offsets and timer ticks into moves of the bounds origin. These all pass
 * through applyOffset, which moves the origin, lets the subclass react, shows the indicators
 * during a drag or motion, and then tells the delegate. A released pan goes from panned to
 * endDragging, which settles a target and hands it to startMotion; an animated setContentOffset
 * goes there directly. One timer at most drives the view, because startMotion stops the previous
 * one first.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/timer.h"
#include "platform/ui/view_animation.h"

namespace ui {

namespace {

// The speed (points per second) below which a decelerating scroll stops.
constexpr double kStopSpeed = 10;
// In seconds. At the normal rate a release at 5000 points per second would need about 3.1 seconds
// to slow down, so it is cut to 3.
constexpr double kMaximumDeceleration = 3;

double now() { return foundation::sharedClock().now(); }

}  // namespace

ScrollView::ScrollView() : pan_(std::make_shared<PanGestureRecognizer>())
{
    setClipsToBounds(true);
    pan_->addTarget([this](GestureRecognizer& g) { panned(static_cast<PanGestureRecognizer&>(g)); });
}

ScrollView::~ScrollView()
{
    if (timer_) timer_->invalidate();
}

void ScrollView::didMoveToSuperview()
{
    View::didMoveToSuperview();
    // The check keeps the pan from being added again when the view moves to another superview.
    if (!pan_->view()) addGestureRecognizer(pan_);
}

void ScrollView::touchesBegan(const TouchEvent& event)
{
    // A touch catches gliding content where it is; an animated scroll is left running. The flag is
    // cleared before the delegate is called, so isDecelerating() is already false there.
    if (motion_ == Motion::Decelerating) {
        stopMotion();
        decelerating_ = false;
        if (delegate.didEndDecelerating) delegate.didEndDecelerating(*this);
    }
    View::touchesBegan(event);
}

void ScrollView::setContentSize(Size size)
{
    contentSize_ = size;
    setNeedsLayout();
}

Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumContentOffset() const
{
    const Size b = bounds().size;
    const Point min = minimumContentOffset();
    // Without the outer max, content smaller than the view would put the maximum below the
    // minimum, which std::clamp does not allow. Content 300 high in a view 500 high, without
    // insets, gives 0 rather than -200.
    return {std::max(min.x, contentSize_.width + contentInset_.right - b.width),
            std::max(min.y, contentSize_.height + contentInset_.bottom - b.height)};
}

bool ScrollView::scrollsHorizontally() const
{
    return alwaysBounceHorizontal || maximumContentOffset().x > minimumContentOffset().x;
}

bool ScrollView::scrollsVertically() const
{
    return alwaysBounceVertical || maximumContentOffset().y > minimumContentOffset().y;
}

Point ScrollView::clamped(Point offset) const
{
    const Point min = minimumContentOffset(), max = maximumContentOffset();
    return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

Point ScrollView::rubberBanded(Point offset) const
{
    const Point inside = clamped(offset);
    if (!bounces) return inside;
    // Half of the overshoot is shown: with a limit of 0, a drag to -80 lands on -40.
    return {inside.x + (offset.x - inside.x) / 2, inside.y + (offset.y - inside.y) / 2};
}

void ScrollView::applyOffset(Point offset)
{
    // An unchanged offset ends here, so didScroll reports real changes only.
    if (offset == contentOffset()) return;
    Rect b = bounds();
    b.origin = offset;
    setBounds(b);
    contentOffsetChanged();
    // A jump without animation has no motion and no drag, so it leaves the indicators as they are.
    if (dragging_ || motion_ != Motion::None) showIndicators();
    if (delegate.didScroll) delegate.didScroll(*this);
}

void ScrollView::flashScrollIndicators()
{
    showIndicators();
    fadeIndicatorsWhenResting();
}

void ScrollView::showIndicators()
{
    // Marks fades scheduled before this showing as out of date.
    ++indicatorShow_;
    auto make = [this](ViewRef& indicator) {
        if (!indicator) {
            indicator = std::make_shared<View>();
            indicator->setBackgroundColor(Color::white(0.0, 0.35));
            indicator->layer()->setCornerRadius(kIndicatorThickness / 2);
            indicator->setUserInteractionEnabled(false);
        }
        indicator->setAlpha(1);
        // The bars are ordinary subviews, so they are put back if something removed them and
        // raised above content added since.
        if (indicator->superview().get() != this) addSubview(indicator);
        bringSubviewToFront(indicator.get());
    };
    make(verticalIndicator_);
    make(horizontalIndicator_);
    placeIndicators();
}

void ScrollView::placeIndicators()
{
    const Rect b = bounds();
    // The track includes the bounds origin, so the frames are in content coordinates and must be
    // set again at each move for the bars to stay still on screen.
    const Rect track = scrollIndicatorInsets_.inset(b);
    const Point min = minimumContentOffset();
    const Point max = maximumContentOffset();
    constexpr double kMargin = 2;
    constexpr double kMinimumLength = 7;
    // Length in proportion to the part of the content shown; position by the offset between its rest limits.
    auto place = [&](double trackLength, double shown, double content, double offset, double low, double high) {
        // With a view 500 high, content 2000 and a track of 496, the bar is 124 long; at offset
        // 750 of 0 to 1500 it starts at 186. Clamping the fraction keeps the bar inside the track
        // while the content is past an edge.
        const double length = std::clamp(trackLength * shown / content, kMinimumLength, trackLength);
        const double fraction = high > low ? std::clamp((offset - low) / (high - low), 0.0, 1.0) : 0.0;
        return std::pair{fraction * (trackLength - length), length};
    };
    const double contentHeight = contentSize_.height + contentInset_.top + contentInset_.bottom;
    const bool vertical = showsVerticalScrollIndicator && contentHeight > b.height();
    if (verticalIndicator_) {
        verticalIndicator_->setHidden(!vertical);
        if (vertical) {
            const auto [at, length] = place(track.height() - 2 * kMargin, b.height(), contentHeight, b.minY(), min.y, max.y);
            verticalIndicator_->setFrame(
                Rect::make(track.maxX() - kMargin - kIndicatorThickness, track.minY() + kMargin + at, kIndicatorThickness, length));
        }
    }
    const double contentWidth = contentSize_.width + contentInset_.left + contentInset_.right;
    const bool horizontal = showsHorizontalScrollIndicator && contentWidth > b.width();
    if (horizontalIndicator_) {
        horizontalIndicator_->setHidden(!horizontal);
        if (horizontal) {
            const auto [at, length] = place(track.width() - 2 * kMargin, b.width(), contentWidth, b.minX(), min.x, max.x);
            horizontalIndicator_->setFrame(
                Rect::make(track.minX() + kMargin + at, track.maxY() - kMargin - kIndicatorThickness, length, kIndicatorThickness));
        }
    }
}

void ScrollView::fadeIndicatorsWhenResting()
{
    // showIndicators makes both bars together, so testing one is enough.
    if (dragging_ || motion_ != Motion::None || !verticalIndicator_) return;
    const unsigned shown = indicatorShow_;
    std::weak_ptr<View> weakSelf = weak_from_this();
    foundation::MainQueue::after(kIndicatorFadeDelay, [weakSelf, shown] {
        auto self = std::static_pointer_cast<ScrollView>(weakSelf.lock());
        // Shown again since: that showing fades on its own.
        if (!self || self->indicatorShow_ != shown || self->dragging_ || self->motion_ != Motion::None) return;
        for (const ViewRef& indicator : {self->verticalIndicator_, self->horizontalIndicator_}) {
            ViewAnimation::animate(kIndicatorFadeDuration, [indicator] { indicator->setAlpha(0); });
        }
    });
}

void ScrollView::contentOffsetChanged() { setNeedsLayout(); }

void ScrollView::setContentOffset(Point offset, bool animated)
{
    // The motion cut off here ends silently: neither didEndDecelerating nor
    // didEndScrollingAnimation is called for it.
    stopMotion();
    decelerating_ = false;
    if (!animated) {
        // The offset is taken as given, even outside the rest limits; scrollRectToVisible clamps
        // before it calls.
        applyOffset(offset);
        return;
    }
    startMotion(Motion::Animating, offset, kAnimationDuration);
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated)
{
    const Rect visible = contentInset_.inset(bounds());
    Point offset = contentOffset();
    if (rect.minX() < visible.minX()) {
        offset.x -= visible.minX() - rect.minX();
    } else if (rect.maxX() > visible.maxX()) {
        // The smaller distance wins, so a rect wider than the view shows its left edge instead of
        // its right. With 0 to 100 visible and a rect from 50 to 250, the offset moves by 50, not
        // 150.
        offset.x += std::min(rect.maxX() - visible.maxX(), rect.minX() - visible.minX());
    }
    if (rect.minY() < visible.minY()) {
        offset.y -= visible.minY() - rect.minY();
    } else if (rect.maxY() > visible.maxY()) {
        offset.y += std::min(rect.maxY() - visible.maxY(), rect.minY() - visible.minY());
    }
    setContentOffset(clamped(offset), animated);
}

void ScrollView::panned(PanGestureRecognizer& pan)
{
    if (!scrollEnabled) return;
    switch (pan.state()) {
    case GestureState::Began:
        stopMotion();
        decelerating_ = false;
        dragging_ = true;
        dragStartOffset_ = contentOffset();
        if (delegate.willBeginDragging) delegate.willBeginDragging(*this);
        [[fallthrough]];
    case GestureState::Changed: {
        const Point t = pan.translationIn(this);
        // Each step starts from the offset at the drag's beginning, not from the current one,
        // because the translation is the whole distance so far and the halving past an edge would
        // otherwise add up.
        Point offset = dragStartOffset_;
        if (scrollsHorizontally()) offset.x -= t.x;
        if (scrollsVertically()) offset.y -= t.y;
        applyOffset(rubberBanded(offset));
        break;
    }
    case GestureState::Ended:
    case GestureState::Cancelled: {
        const Point v = pan.velocityIn(this);
        endDragging({scrollsHorizontally() ? -v.x : 0, scrollsVertically() ? -v.y : 0});
        break;
    }
    default:
        break;
    }
}

Point ScrollView::pageTarget(Point velocity) const
{
    const Size page = bounds().size;
    auto axis = [](double offset, double pageSize, double speed, double start) {
        if (pageSize <= 0) return offset;
        const double startPage = std::round(start / pageSize);
        double target = std::round(offset / pageSize);
        // The speed is in points per millisecond, so a flick faster than 300 points per second
        // turns the page whatever the distance. With pages of 320 and a start at 320, a release at
        // 400 goes to 640 when flicked forward and back to 320 when slow.
        if (speed > 0.3) target = startPage + 1;
        if (speed < -0.3) target = startPage - 1;
        // A long slow drag also moves one page at most from where it began.
        return std::clamp(target, startPage - 1, startPage + 1) * pageSize;
    };
    return clamped({axis(contentOffset().x, page.width, velocity.x, dragStartOffset_.x),
                    axis(contentOffset().y, page.height, velocity.y, dragStartOffset_.y)});
}

void ScrollView::endDragging(Point velocityPerSecond)
{
    const Point velocity{velocityPerSecond.x / 1000, velocityPerSecond.y / 1000};
    // The distance covered when the speed is multiplied by the rate each millisecond, as a factor
    // in seconds. At 0.998 it is 0.499, so 1000 points per second carries the content 499 points.
    // The rate must stay below 1, or this divides by zero.
    const double projection = decelerationRate / (1 - decelerationRate) / 1000;
    Point target = pagingEnabled ? pageTarget(velocity)
                                 : clamped({contentOffset().x + velocityPerSecond.x * projection,
                                            contentOffset().y + velocityPerSecond.y * projection});
    // The subclass adjusts the target first and the delegate has the last word; the result is not
    // clamped again.
    target = targetContentOffsetForProposedContentOffset(target, velocity);
    if (delegate.willEndDragging) delegate.willEndDragging(*this, velocity, target);
    dragging_ = false;
    const bool decelerate = target != contentOffset();
    if (delegate.didEndDragging) delegate.didEndDragging(*this, decelerate);
    if (!decelerate) {
        // No motion follows whose end would start the fade.
        fadeIndicatorsWhenResting();
        return;
    }
    decelerating_ = true;
    if (delegate.willBeginDecelerating) delegate.willBeginDecelerating(*this);
    const double speed = std::hypot(velocityPerSecond.x, velocityPerSecond.y);
    double duration = kAnimationDuration;
    // Released past an edge, the content springs back in the animation time.
    const bool pastEdge = clamped(contentOffset()) != contentOffset();
    if (!pagingEnabled && !pastEdge && speed > kStopSpeed) {
        // The time until the speed has fallen to kStopSpeed: from 1000 points per second at 0.998,
        // about 2.3 seconds. Paging and springing back keep the fixed animation time.
        duration = std::clamp(std::log(kStopSpeed / speed) / std::log(decelerationRate) / 1000, kAnimationDuration,
                              kMaximumDeceleration);
    }
    startMotion(Motion::Decelerating, target, duration);
}

void ScrollView::startMotion(Motion motion, Point target, double duration)
{
    // Must come before motion_ is set, since stopping resets it to None.
    stopMotion();
    motion_ = motion;
    motionFrom_ = contentOffset();
    motionTo_ = target;
    motionStart_ = now();
    motionDuration_ = duration;
    // The timer holds the view weakly, so a running motion does not keep it alive.
    std::weak_ptr<View> weakSelf = weak_from_this();
    timer_ = foundation::Timer::scheduled(kFrameInterval, true, [weakSelf](foundation::Timer& timer) {
        auto self = std::static_pointer_cast<ScrollView>(weakSelf.lock());
        if (!self) {
            timer.invalidate();
            return;
        }
        const double t = std::clamp((now() - self->motionStart_) / self->motionDuration_, 0.0, 1.0);
        // Decelerating slows down exponentially; animations ease out.
        const double k = self->motion_ == Motion::Decelerating
                             ? (1 - std::pow(self->decelerationRate, t * self->motionDuration_ * 1000)) /
                                   (1 - std::pow(self->decelerationRate, self->motionDuration_ * 1000))
                             : 1 - std::pow(1 - t, 3);
        const Point from = self->motionFrom_, to = self->motionTo_;
        self->applyOffset({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
        if (t < 1) return;
        const Motion ended = self->motion_;
        // Stopping comes first: the fade is refused while a motion is set, and a delegate that
        // starts a new scroll from its end call must not have it stopped afterwards. The kind of
        // motion is saved above because this clears it.
        self->stopMotion();
        self->fadeIndicatorsWhenResting();
        if (ended == Motion::Decelerating) {
            self->decelerating_ = false;
            if (self->delegate.didEndDecelerating) self->delegate.didEndDecelerating(*self);
        } else if (self->delegate.didEndScrollingAnimation) {
            self->delegate.didEndScrollingAnimation(*self);
        }
    });
}

// Leaves decelerating_ alone and calls no delegate; callers see to both.
void ScrollView::stopMotion()
{
    if (timer_) timer_->invalidate();
    timer_.reset();
    motion_ = Motion::None;
}

}  // namespace ui
