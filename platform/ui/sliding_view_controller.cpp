/*
 * Slides a top screen sideways over an under-right menu screen and keeps their appearance calls in
 * step with the movement. Anchoring and resetting follow one path: start showing or hiding the
 * menu, record the position, slide the top view, and finish the menu's transition when the slide
 * ends. A pan moves the top view directly and joins that path on release. The shown flag, the
 * pending flag and the slide counter tie these steps together, so showing or hiding has to come
 * before the slide.
 */
#include "platform/ui/sliding_view_controller.h"

#include <algorithm>

#include "platform/foundation/notification_center.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_animation.h"

namespace ui {

SlidingViewController::SlidingViewController() : pan_(std::make_shared<PanGestureRecognizer>())
{
    pan_->addTarget([this](GestureRecognizer& g) { panned(static_cast<PanGestureRecognizer&>(g)); });
}

double SlidingViewController::width() const
{
    // Before the view is loaded the screen's width stands in, so asking for the width does not
    // load the view.
    return isViewLoaded() ? const_cast<SlidingViewController*>(this)->view()->bounds().width()
                          : Screen::main().bounds().width();
}

double SlidingViewController::anchorLeftPeekAmount() const { return width() - revealAmount_; }
// The peek is converted with the width at the time of the call: width 320 and peek 50 store a
// reveal of 270. If the width changes later, the reveal stays and the peek changes.
void SlidingViewController::setAnchorLeftPeekAmount(double peek) { setAnchorLeftRevealAmount(width() - peek); }
double SlidingViewController::anchorLeftRevealAmount() const { return revealAmount_; }

void SlidingViewController::setAnchorLeftRevealAmount(double reveal)
{
    revealAmount_ = reveal;
    layoutUnderRight();
}

void SlidingViewController::loadView()
{
    auto container = View::make(Screen::main().bounds());
    container->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    setView(container);
    if (underRight_ && underRightShown_) container->addSubview(underRight_->view());
    if (top_) container->addSubview(top_->view());
    layoutUnderRight();
}

void SlidingViewController::layoutUnderRight()
{
    // Setting the reveal amount early must not load the views; loadView() runs this layout again.
    if (!underRight_ || !isViewLoaded()) return;
    const Rect b = view()->bounds();
    const double w = underRightWidthFixedToReveal ? revealAmount_ : b.width();
    // The menu is aligned to the right edge: at width 320 with a fixed reveal of 270 it starts at
    // 50.
    underRight_->view()->setFrame(Rect::make(b.width() - w, 0, w, b.height()));
}

std::vector<ViewControllerRef> SlidingViewController::appearanceChildren()
{
    std::vector<ViewControllerRef> shown;
    if (top_ && isViewLoaded()) shown.push_back(top_);
    if (underRight_ && underRightShown_ && isViewLoaded()) shown.push_back(underRight_);
    return shown;
}

void SlidingViewController::setTopViewController(const ViewControllerRef& controller)
{
    if (controller == top_) return;
    const bool visible = appearanceState() == AppearanceState::Appeared;
    if (top_) {
        // The transition begins before the view leaves and ends after it, and only when the
        // container itself has appeared.
        if (visible) top_->beginAppearanceTransition(false, false);
        if (top_->isViewLoaded()) top_->view()->removeFromSuperview();
        if (visible) top_->endAppearanceTransition();
        top_->removeFromParentViewController();
    }
    top_ = controller;
    if (!top_) return;
    addChildViewController(top_);
    if (isViewLoaded()) {
        auto v = top_->view();
        Rect frame = view()->bounds();
        // A new top screen takes over the current position, so replacing it while anchored leaves
        // the menu uncovered.
        frame.origin.x = position_ == Position::AnchoredLeft ? -revealAmount_ : 0;
        v->setFrame(frame);
        v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        if (visible) top_->beginAppearanceTransition(true, false);
        view()->addSubview(v);
        if (visible) top_->endAppearanceTransition();
    }
    top_->didMoveToParentViewController(this);
}

void SlidingViewController::setUnderRightViewController(const ViewControllerRef& controller)
{
    if (underRight_) {
        if (underRight_->isViewLoaded()) underRight_->view()->removeFromSuperview();
        underRight_->removeFromParentViewController();
    }
    underRight_ = controller;
    underRightShown_ = false;
    // A slide still running must not end a transition that the new controller never began.
    appearancePending_ = false;
    if (!underRight_) return;
    addChildViewController(underRight_);
    underRight_->didMoveToParentViewController(this);
}

void SlidingViewController::showUnderRight(bool animated)
{
    if (underRightShown_) return;
    foundation::NotificationCenter::defaultCenter().post(kUnderRightWillAppearNotification, shared_from_this());
    underRightShown_ = true;
    if (!underRight_ || !isViewLoaded()) return;
    // The view can still be in place if this interrupts a hide, because it is removed only when
    // that slide ends.
    if (!underRight_->view()->superview()) {
        if (top_ && top_->isViewLoaded() && top_->view()->superview() == view()) {
            // Below the top view, so that the menu is uncovered only as the top view moves away.
            view()->insertSubviewBelow(underRight_->view(), top_->view().get());
        } else {
            view()->addSubview(underRight_->view());
        }
        layoutUnderRight();
    }
    if (appearanceState() == AppearanceState::Appeared) {
        underRight_->beginAppearanceTransition(true, animated);
        appearancePending_ = true;
    }
}

void SlidingViewController::hideUnderRight(bool animated)
{
    if (!underRightShown_) return;
    foundation::NotificationCenter::defaultCenter().post(kUnderRightWillDisappearNotification, shared_from_this());
    underRightShown_ = false;
    if (!underRight_) return;
    const auto state = underRight_->appearanceState();
    // A menu that is still appearing is turned round too, not just one that has finished.
    if (state == AppearanceState::Appeared || state == AppearanceState::Appearing) {
        underRight_->beginAppearanceTransition(false, animated);
        appearancePending_ = true;
    }
}

void SlidingViewController::slideTopView(double x, bool animated, std::function<void()> completion)
{
    // Each slide captures its own number. If slide 2 starts before slide 1 ends, the end of slide
    // 1 finds the counter at 2 and leaves the menu's transition and view to slide 2, but still
    // calls its own completion.
    const unsigned slide = ++slide_;
    moveTopView(x, animated, [this, slide, completion = std::move(completion)] {
        if (slide == slide_) {
            if (appearancePending_ && underRight_) underRight_->endAppearanceTransition();
            appearancePending_ = false;
            if (!underRightShown_ && underRight_ && underRight_->isViewLoaded()) underRight_->view()->removeFromSuperview();
        }
        if (completion) completion();
    });
}

void SlidingViewController::anchorTopViewToLeft(bool animated, std::function<void()> completion)
{
    showUnderRight(animated);
    position_ = Position::AnchoredLeft;
    slideTopView(-revealAmount_, animated, std::move(completion));
}

void SlidingViewController::resetTopView(bool animated, std::function<void()> completion)
{
    hideUnderRight(animated);
    position_ = Position::Centered;
    slideTopView(0, animated, std::move(completion));
}

void SlidingViewController::moveTopView(double x, bool animated, std::function<void()> completion)
{
    // The completion passed in by slideTopView() uses a plain this, so the strong pointer keeps
    // the controller alive until the animation ends.
    auto self = std::static_pointer_cast<SlidingViewController>(shared_from_this());
    auto done = [self, completion = std::move(completion)] {
        if (completion) completion();
    };
    // With nothing to move, the completion still runs, at once, so the menu's transition is not
    // left pending.
    if (!top_ || !top_->isViewLoaded() || !isViewLoaded()) {
        done();
        return;
    }
    auto v = top_->view();
    Rect frame = v->frame();
    frame.origin.x = x;
    if (!animated) {
        v->setFrame(frame);
        done();
        return;
    }
    ViewAnimation::animate(kAnimationDuration, [v, frame] { v->setFrame(frame); }, [done](bool) { done(); });
}

void SlidingViewController::panned(PanGestureRecognizer& pan)
{
    if (!top_ || !top_->isViewLoaded()) return;
    auto v = top_->view();
    switch (pan.state()) {
    case GestureState::Began:
        panStartX_ = v->frame().minX();
        // A drag from the centre starts the menu's appearance; it ends when the top view settles.
        showUnderRight(true);
        break;
    case GestureState::Changed: {
        Rect frame = v->frame();
        // The translation is added to where the drag began. With a reveal of 270 and a start at 0,
        // dragging by -300 stops at -270 and dragging by 40 stays at 0.
        frame.origin.x = std::clamp(panStartX_ + pan.translationIn(view().get()).x, -revealAmount_, 0.0);
        v->setFrame(frame);
        break;
    }
    case GestureState::Ended:
    case GestureState::Cancelled: {
        const double velocity = pan.velocityIn(view().get()).x;
        // Beyond a speed of 100 the direction decides. At or below it the nearer end wins: with a
        // reveal of 270, a view at -140 anchors and one at -130 goes back.
        const bool toLeft = velocity < -100 || (std::abs(velocity) <= 100 && v->frame().minX() < -revealAmount_ / 2);
        if (toLeft) {
            // The drag's start has already shown the menu, so this only slides the rest of the way
            // and completes the pending appearance; the reset below reverses it instead.
            anchorTopViewToLeft(true);
        } else {
            resetTopView(true);
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace ui
