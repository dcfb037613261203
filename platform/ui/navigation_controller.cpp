/*
 * Keeps a stack of view controllers and shows the last one's view beneath a navigation bar.
 * Pushes, pops and whole-stack replacements update the stack first, then meet in one transition
 * step that swaps the views, pairs the appearance calls, tells the delegate and lets removed
 * controllers go. Until the view is loaded only the stack and the parent links change; loading the
 * view then builds the screen from whatever is on top. The bar is refilled from the top
 * controller's navigation item, and its height feeds the scroll insets of the content beneath it.
 */
#include "platform/ui/navigation_controller.h"

#include <algorithm>

#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view_animation.h"

namespace ui {

NavigationController::NavigationController(std::function<std::shared_ptr<NavigationBar>()> barFactory)
    : barFactory_(std::move(barFactory))
{
}

std::shared_ptr<NavigationController> NavigationController::withRoot(const ViewControllerRef& root)
{
    auto nav = std::make_shared<NavigationController>();
    nav->setViewControllers({root}, false);
    return nav;
}

const std::shared_ptr<NavigationBar>& NavigationController::navigationBar()
{
    // Made on first use and kept, so the factory runs once as long as it returns a bar.
    if (!bar_) bar_ = barFactory_ ? barFactory_() : std::make_shared<NavigationBar>();
    return bar_;
}

void NavigationController::loadView()
{
    auto container = View::make(Screen::main().bounds());
    container->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    setView(container);
    // This call also creates bar_, which the code below uses directly.
    container->addSubview(navigationBar());
    navigationBar()->setHidden(barHidden_);
    container->setLayoutHandler([this](View&) { layoutBar(); });
    // Transitions made before loading skipped all view work, so the current top's view is put in
    // place here.
    if (auto top = topViewController()) {
        auto v = top->view();
        v->setFrame(container->bounds());
        v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        container->insertSubviewBelow(v, bar_.get());
    }
    showTopItem();
    layoutBar();
}

void NavigationController::layoutBar()
{
    if (!isViewLoaded()) return;
    const Rect b = view()->bounds();
    const double top = Application::shared().statusBarFrame().height();
    // The bar starts below the status bar: a status bar 20 high and a fitted height of 44 put its
    // bottom at 64, which becomes the top inset of a scroll view beneath it. The insets are
    // therefore worked out after the frame is set.
    const Size fitted = bar_->sizeThatFits({b.width(), 0});
    bar_->setFrame(Rect::make(0, top, b.width(), fitted.height));
    adjustScrollViewInsets(topViewController());
}

void NavigationController::adjustScrollViewInsets(const ViewControllerRef& controller)
{
    if (!controller || !controller->automaticallyAdjustsScrollViewInsets || !controller->isViewLoaded() || !bar_) return;
    const ViewRef v = controller->view();
    auto scroll = std::dynamic_pointer_cast<ScrollView>(v);
    // Only the controller's own view or its first subview is considered; a scroll view deeper down
    // or later in the order keeps its insets.
    if (!scroll && !v->subviews().empty()) scroll = std::dynamic_pointer_cast<ScrollView>(v->subviews().front());
    if (!scroll) return;
    const double top = !barHidden_ && bar_->isTranslucent() ? bar_->frame().maxY() : 0;
    EdgeInsets insets = scroll->contentInset();
    if (insets.top == top) return;
    // Content resting at its top stays at the (new) top.
    const bool atTop = scroll->contentOffset().y == -insets.top;
    // The resting check above must use the old inset. Going from 20 to 64, an offset of -20 counts
    // as at the top and moves to -64, while an offset of 100 stays as it is.
    insets.top = top;
    scroll->setContentInset(insets);
    EdgeInsets indicators = scroll->scrollIndicatorInsets();
    indicators.top = top;
    scroll->setScrollIndicatorInsets(indicators);
    if (atTop) scroll->setContentOffset({scroll->contentOffset().x, -top}, false);
}

bool NavigationController::onScreen() const
{
    return appearanceState() == AppearanceState::Appeared || appearanceState() == AppearanceState::Appearing;
}

ViewControllerRef NavigationController::visibleViewController() const
{
    auto top = topViewController();
    if (top && top->presentedViewController()) return top->presentedViewController();
    return top;
}

std::vector<ViewControllerRef> NavigationController::appearanceChildren()
{
    auto top = topViewController();
    // No child is reported before the view is loaded, since until then no screen has been placed
    // in the container.
    if (top && isViewLoaded()) return {top};
    return {};
}

unsigned NavigationController::supportedInterfaceOrientations() const
{
    auto top = topViewController();
    return top ? top->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

InterfaceOrientation NavigationController::preferredInterfaceOrientationForPresentation() const
{
    auto top = topViewController();
    return top ? top->preferredInterfaceOrientationForPresentation()
               : ViewController::preferredInterfaceOrientationForPresentation();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    barHidden_ = hidden;
    // Without a bar the flag alone is kept, and loadView applies it.
    if (!bar_) return;
    adjustScrollViewInsets(topViewController());
    if (!animated) {
        bar_->setHidden(hidden);
        return;
    }
    auto bar = bar_;
    // The bar has to be visible for a fade to be seen, so hiding waits for the completion. That
    // also puts alpha back to 1, or a later show without animation would leave the bar invisible.
    bar->setHidden(false);
    ViewAnimation::animate(
        0.2, [bar, hidden] { bar->setAlpha(hidden ? 0 : 1); },
        [bar, hidden](bool) {
            bar->setHidden(hidden);
            bar->setAlpha(1);
        });
}

void NavigationController::showTopItem()
{
    if (!bar_) return;
    auto top = topViewController();
    std::function<void()> back;
    // The root gets no back action, and so no back button.
    if (stack_.size() > 1) {
        back = [this] { popViewController(true); };
    }
    if (top) {
        // The handler looks up the top again when it runs, so a call from an item that is no
        // longer on top still shows the current one.
        top->navigationItem().setChangeHandler([this] { showTopItem(); });
        bar_->showItem(&top->navigationItem(), std::move(back));
    } else {
        bar_->showItem(nullptr, {});
    }
}

void NavigationController::pushViewController(const ViewControllerRef& controller, bool animated)
{
    // A controller can be in the stack only once; null or a repeat is ignored.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    auto outgoing = topViewController();
    addChildViewController(controller);
    stack_.push_back(controller);
    transition(outgoing, controller, animated, true, {});
}

ViewControllerRef NavigationController::popViewController(bool animated)
{
    // The root is never popped; a stack of one or none gives null.
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    // The argument refers to an element inside stack_. It stays valid through the erase in
    // popToViewController, which removes only the elements after it.
    popToViewController(stack_[stack_.size() - 2], animated);
    return popped;
}

std::vector<ViewControllerRef> NavigationController::popToRootViewController(bool animated)
{
    if (stack_.empty()) return {};
    return popToViewController(stack_.front(), animated);
}

std::vector<ViewControllerRef> NavigationController::popToViewController(const ViewControllerRef& controller,
                                                                          bool animated)
{
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    // An unknown controller, or the one already on top, changes nothing. Otherwise, popping A, B,
    // C, D to B removes C and D, returned in that order, with D as the outgoing screen.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    std::vector<ViewControllerRef> removed(it + 1, stack_.end());
    auto outgoing = stack_.back();
    stack_.erase(it + 1, stack_.end());
    transition(outgoing, controller, animated, false, removed);
    return removed;
}

void NavigationController::setViewControllers(std::vector<ViewControllerRef> controllers, bool animated)
{
    auto outgoing = topViewController();
    std::vector<ViewControllerRef> removed;
    for (const auto& old : stack_) {
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end()) removed.push_back(old);
    }
    // Direction depends on whether the new top was already in the stack. From A, B, C, setting A,
    // B moves back to B and removes C; setting A, D moves forward to D and removes B and C. This
    // must be read before stack_ is replaced.
    const bool wasInStack = !controllers.empty() &&
                            std::find(stack_.begin(), stack_.end(), controllers.back()) != stack_.end();
    for (const auto& c : controllers) {
        // Controllers kept from the old stack are already children and must not be added again.
        if (c->parentViewController().get() != this) addChildViewController(c);
    }
    stack_ = std::move(controllers);
    transition(outgoing, topViewController(), animated, !wasInStack, removed);
}

void NavigationController::transition(const ViewControllerRef& outgoing, const ViewControllerRef& incoming,
                                      bool animated, bool forward, std::vector<ViewControllerRef> removed)
{
    // Holds its own copy of the list because it may run after the animation. A controller that has
    // gained another parent, or lost this one, by then is left alone.
    auto finishRemoval = [this, removed] {
        for (const auto& c : removed) {
            if (c->parentViewController().get() != this) continue;
            c->willMoveToParentViewController(nullptr);
            c->removeFromParentViewController();
        }
    };
    if (!isViewLoaded()) {
        finishRemoval();
        return;
    }
    auto container = view();
    // Comes before the check for an unchanged top, because the back button can change even so:
    // going from A, B to just B must drop it.
    showTopItem();
    if (outgoing == incoming) {
        finishRemoval();
        return;
    }
    const bool visible = onScreen() && container->window();
    animated = animated && visible;
    // False on a push, where the old top stays in the stack beneath the new one.
    const bool outgoingLeaves = std::find(removed.begin(), removed.end(), outgoing) != removed.end();
    ViewRef incomingView = incoming ? incoming->view() : nullptr;
    if (incomingView) {
        incomingView->setFrame(container->bounds());
        incomingView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    }
    // Both flags are set before the appearance calls begin and cleared after they end, so the
    // controllers can tell a push or pop from other appearances during those calls.
    if (incoming && forward) incoming->movingToParent_ = true;
    if (outgoing && outgoingLeaves) outgoing->movingFromParent_ = true;
    if (incoming && delegate.willShowViewController) delegate.willShowViewController(*this, *incoming, animated);
    // The value is captured for the completion, so each begin gets its matching end even if the
    // navigation controller leaves the screen in between.
    if (visible) {
        if (outgoing) outgoing->beginAppearanceTransition(false, animated);
        if (incoming) incoming->beginAppearanceTransition(true, animated);
    }
    if (incomingView) {
        container->insertSubviewBelow(incomingView, bar_.get());
        adjustScrollViewInsets(incoming);
    }
    // Holding a shared pointer keeps this controller alive until the animation has finished.
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    auto finish = [self, outgoing, incoming, visible, forward, animated, finishRemoval] {
        // If another transition has made the outgoing controller the top again, its view must
        // stay. Otherwise it is detached and loses the shift the slide gave it, ready to be shown
        // again.
        if (outgoing && outgoing->isViewLoaded() && outgoing != self->topViewController()) {
            outgoing->view()->removeFromSuperview();
            outgoing->view()->setTransform(AffineTransform::identity());
        }
        if (visible) {
            if (outgoing) outgoing->endAppearanceTransition();
            if (incoming) incoming->endAppearanceTransition();
        }
        if (outgoing) outgoing->movingFromParent_ = false;
        finishRemoval();
        if (incoming) {
            incoming->movingToParent_ = false;
            if (forward) incoming->didMoveToParentViewController(self.get());
            if (self->delegate.didShowViewController) self->delegate.didShowViewController(*self, *incoming, animated);
        }
    };
    if (!animated) {
        // Without animation everything, including the delegate's did-show call, is done before the
        // caller's push or pop returns.
        finish();
        return;
    }
    const double width = container->bounds().width();
    ViewRef outgoingView = outgoing && outgoing->isViewLoaded() ? outgoing->view() : nullptr;
    // The incoming view was just inserted directly below the bar, which covers the outgoing one. A
    // pop needs the outgoing view in front as it slides away, still under the bar.
    if (!forward && outgoingView && incomingView) container->insertSubviewAbove(outgoingView, incomingView.get());
    // At a width of 320, a push brings the new view in from 320 while the old one drifts to -96; a
    // pop brings the lower view from -96 while the old one leaves to 320.
    if (incomingView) incomingView->setTransform(AffineTransform::translation(forward ? width : -width * 0.3, 0));
    ViewAnimation::animate(
        kTransitionDuration,
        [incomingView, outgoingView, forward, width] {
            if (incomingView) incomingView->setTransform(AffineTransform::identity());
            if (outgoingView) outgoingView->setTransform(AffineTransform::translation(forward ? -width * 0.3 : width, 0));
        },
        [finish](bool) { finish(); });
}

}  // namespace ui
