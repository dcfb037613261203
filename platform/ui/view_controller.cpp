/*
 * Takes a screen from lazy view loading through its appearance calls, modal presentation and
 * containment. Appearance moves in two steps, begin and end, each passed on to children; a
 * presentation or dismissal calls begin, runs animateModal, and calls end from the callback it
 * hands over. A window move drives both steps itself only when no parent, presenter or running
 * transition does. Ownership runs downwards: children and the presented controller are held
 * strongly, the parent and presenter weakly.
 */
#include "platform/ui/view_controller.h"

#include <algorithm>

#include "platform/foundation/log.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/nib.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/window.h"

namespace ui {

namespace {

constexpr double kPresentationDuration = 0.3;

// The controller whose view a full-screen presentation covers: the top of
// the presenter's containment chain.
std::shared_ptr<ViewController> containmentRoot(std::shared_ptr<ViewController> controller)
{
    while (auto parent = controller->parentViewController()) controller = parent;
    // A controller without a parent is its own root. The argument must not be null, since the loop
    // dereferences it at once.
    return controller;
}

// A presentation slides up from the bottom or fades in; dismissal reverses it.
void animateModal(const ViewRef& view, ModalTransitionStyle style, bool in, bool animated,
                  std::function<void()> done)
{
    // The resting frame is read from the view, so the caller sets it first. A frame at y 0 with
    // height 800 slides to or from y 800.
    const Rect shown = view->frame();
    const Rect below = shown.offsetBy(0, shown.height());
    if (!animated) {
        // Runs before animateModal returns, so callers must have finished their own setup by the
        // time they call it.
        done();
        return;
    }
    if (style == ModalTransitionStyle::CrossDissolve) {
        // Set outside the animated block, so the view starts out transparent and only the change
        // to 1 belongs to this animation.
        if (in) view->setAlpha(0);
        ViewAnimation::animate(kPresentationDuration, [view, in] { view->setAlpha(in ? 1 : 0); },
                               [done = std::move(done)](bool) { done(); });
        return;
    }
    // Every style other than CrossDissolve slides, FlipHorizontal included.
    if (in) view->setFrame(below);
    ViewAnimation::animate(kPresentationDuration, [view, in, shown, below] { view->setFrame(in ? shown : below); },
                           [done = std::move(done)](bool) { done(); });
}

}  // namespace

ViewController::ViewController() = default;

ViewController::~ViewController() = default;

ViewRef ViewController::view()
{
    if (!view_) {
        loadView();
        // Covers an override of loadView that set no view. Such an override must not call view()
        // while view_ is empty, or it would enter loadView again.
        if (!view_) view_ = View::make(Screen::main().bounds());
        // Needs a shared_ptr to this controller to exist already, so view() cannot be used in a
        // constructor. The view is in place before viewDidLoad, which may therefore call view()
        // freely.
        view_->setOwner(std::static_pointer_cast<ViewController>(shared_from_this()));
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(ViewRef view)
{
    // The old view lets go first, so its window and layout changes no longer reach this
    // controller.
    if (view_) view_->setOwner({});
    view_ = std::move(view);
    // While the constructor runs there is no shared owner to hand out, so the link is skipped.
    if (view_ && !weak_from_this().expired()) {
        view_->setOwner(std::static_pointer_cast<ViewController>(shared_from_this()));
    }
}

void ViewController::loadView()
{
    if (!nibName.empty()) {
        // When the file yields no view, loading falls through to the plain one below.
        if (auto loaded = Nib::first(nibName, shared_from_this())) {
            view_ = std::move(loaded);
            return;
        }
    }
    auto view = View::make(Screen::main().bounds());
    view->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    view_ = std::move(view);
}

void ViewController::setTitle(const std::string& title)
{
    title_ = title;
    navigationItem_.setTitle(title);
}

void ViewController::viewWillAppear(bool) {}
void ViewController::viewDidAppear(bool) {}
void ViewController::viewWillDisappear(bool) {}
void ViewController::viewDidDisappear(bool) {}

std::vector<std::shared_ptr<ViewController>> ViewController::appearanceChildren()
{
    std::vector<std::shared_ptr<ViewController>> shown;
    if (!view_) return shown;
    for (const auto& child : children_) {
        // Checks isViewLoaded first, so asking for the children never loads a view.
        if (child->isViewLoaded() && child->view_->isDescendantOf(view_.get())) shown.push_back(child);
    }
    return shown;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        // Only a repeat in the same direction is ignored. A controller still Appearing can be told
        // to disappear, and then gets viewWillDisappear without a viewDidAppear in between.
        if (appearance_ == AppearanceState::Appearing || appearance_ == AppearanceState::Appeared) return;
        // Loads the view now, so viewDidLoad comes before viewWillAppear.
        view();
        // The state changes before the hook runs, so a repeated call from inside the hook is
        // ignored.
        appearance_ = AppearanceState::Appearing;
        appearanceAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == AppearanceState::Disappearing || appearance_ == AppearanceState::Disappeared) return;
        appearance_ = AppearanceState::Disappearing;
        appearanceAnimated_ = animated;
        viewWillDisappear(animated);
    }
    // Children hear after their parent. The list is a separate vector, so a hook may add or remove
    // children during the walk.
    for (const auto& child : appearanceChildren()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    // The end step takes no argument; it reports the value stored by the matching begin.
    const bool animated = appearanceAnimated_;
    if (appearance_ == AppearanceState::Appearing) {
        appearance_ = AppearanceState::Appeared;
        viewDidAppear(animated);
    } else if (appearance_ == AppearanceState::Disappearing) {
        appearance_ = AppearanceState::Disappeared;
        viewDidDisappear(animated);
    } else {
        return;
    }
    // Walks a copy, because a hook may change children_. It goes by state and not by
    // appearanceChildren(), so a child whose view left the hierarchy since the begin step still
    // gets its closing call.
    for (const auto& child : std::vector(children_)) {
        if (child->appearance_ == AppearanceState::Appearing || child->appearance_ == AppearanceState::Disappearing) {
            child->endAppearanceTransition();
        }
    }
}

// True when someone else sends the appearance calls: a container, a presenter or a transition in
// progress.
bool ViewController::hasDriver() const
{
    return transitioning_ || !parent_.expired() || !presenting_.expired();
}

void ViewController::ownedViewDidMoveToWindow(bool inWindow)
{
    // Without this check, adding a presented view to the window would send a second, unanimated
    // set of appearance calls in the middle of the transition.
    if (hasDriver()) return;
    beginAppearanceTransition(inWindow, false);
    endAppearanceTransition();
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           Completion completion)
{
    if (!controller) return;
    if (presented_) {
        foundation::log(foundation::LogLevel::Warning, "Attempt to present a screen on one that already presents");
        return;
    }
    auto self = std::static_pointer_cast<ViewController>(shared_from_this());
    presented_ = controller;
    // Set before the view is added to the window, so hasDriver() already answers true when the
    // view reports the move.
    controller->presenting_ = self;
    auto window = view()->window();
    // With no window nothing is shown and no appearance calls are sent, but the two controllers
    // stay linked.
    if (!window) {
        if (completion) completion();
        return;
    }
    auto presentedView = controller->view();
    // The presenter's side disappears only if both controllers are FullScreen. Presenting an
    // OverFullScreen one leaves covered null, and what lies beneath stays Appeared.
    auto covered = modalPresentationStyle == ModalPresentationStyle::FullScreen &&
                           controller->modalPresentationStyle == ModalPresentationStyle::FullScreen
                       ? containmentRoot(self)
                       : nullptr;
    // A root that presents something itself was dealt with by that presentation. When the root is
    // self, presented_ is the link made a few lines above, so that case is let through.
    if (covered && covered->presented_ && covered != self) covered = nullptr;
    controller->beingPresented_ = true;
    controller->transitioning_ = true;
    // A screen that allows only other orientations turns the window before it appears.
    window->turnToSupport(*controller);
    // The bounds are read after the turn, so the view gets the size the window has now.
    presentedView->setFrame(window->bounds());
    presentedView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // Both begin steps come before addSubview, so the will-calls run while the new view is still
    // outside the window.
    if (covered) covered->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    window->addSubview(presentedView);
    // The animation belongs to the presented view, so its completion holds the
    // controllers weakly: a strong hold would keep the view alive through itself.
    std::weak_ptr<ViewController> weakCovered = covered;
    std::weak_ptr<ViewController> weakController = controller;
    animateModal(presentedView, controller->modalTransitionStyle, true, animated,
                 [weakController, weakCovered, completion = std::move(completion)] {
                     auto presented = weakController.lock();
                     if (!presented) return;
                     if (auto c = weakCovered.lock()) c->endAppearanceTransition();
                     presented->endAppearanceTransition();
                     // Cleared after viewDidAppear, which can still see isBeingPresented() as
                     // true, and before the completion, which finds the transition over.
                     presented->beingPresented_ = false;
                     presented->transitioning_ = false;
                     if (completion) completion();
                 });
}

void ViewController::dismissViewController(bool animated, Completion completion)
{
    if (!presented_) {
        // A controller that presents nothing passes the call to its presenter, whose presented_ is
        // this controller, so the next call takes the main path.
        if (auto presenter = presenting_.lock()) {
            presenter->dismissViewController(animated, std::move(completion));
        } else if (completion) {
            completion();
        }
        return;
    }
    std::vector<std::shared_ptr<ViewController>> stack;
    // Collects the chain from the bottom up. If A presents B and B presents C, dismissing from A
    // gives B, C; C is the top and the only one that animates.
    for (auto c = presented_; c; c = c->presented_) stack.push_back(c);
    auto top = stack.back();
    auto self = std::static_pointer_cast<ViewController>(shared_from_this());
    auto uncovered = containmentRoot(self);
    // The root reappears only if it had fully disappeared and its view is still in a window. One
    // left Appeared under an OverFullScreen controller gets no second viewWillAppear.
    const bool wasCovered = uncovered->appearance_ == AppearanceState::Disappeared && uncovered->isViewLoaded() &&
                            uncovered->view_->window();
    for (const auto& c : stack) {
        c->beingDismissed_ = true;
        c->transitioning_ = true;
    }
    top->beginAppearanceTransition(false, animated);
    if (wasCovered) uncovered->beginAppearanceTransition(true, animated);
    auto topView = top->view();
    // Held weakly for the reason given in presentViewController; while the
    // presenter lives, its chain of presented controllers keeps them all.
    std::weak_ptr<ViewController> weakSelf = self;
    // A top view outside any window has nothing to animate, so the callback runs at once.
    animateModal(topView, top->modalTransitionStyle, false, animated && topView->window(),
                 [weakSelf, wasCovered, completion = std::move(completion)] {
                     auto presenter = weakSelf.lock();
                     if (!presenter) return;
                     std::vector<std::shared_ptr<ViewController>> chain;
                     // Read again, because the chain may have changed while the animation ran. The
                     // vector also holds each controller strongly while the links between them are
                     // cut below.
                     for (auto c = presenter->presented_; c; c = c->presented_) chain.push_back(c);
                     if (chain.empty()) return;
                     const auto uncoveredRoot = containmentRoot(presenter);
                     auto window = uncoveredRoot->isViewLoaded() ? uncoveredRoot->view_->window() : nullptr;
                     for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                         // Views go from the top down. transitioning_ is still set here, so
                         // leaving the window does not set off appearance calls of its own.
                         if ((*it)->isViewLoaded()) (*it)->view_->removeFromSuperview();
                     }
                     // The screen shown again turns the window back when it needs to, before its did-appear.
                     if (window) window->turnToSupport(*uncoveredRoot);
                     // The end steps run before the links and flags are cleared, so
                     // viewDidDisappear still sees isBeingDismissed() and the presenter.
                     chain.back()->endAppearanceTransition();
                     if (wasCovered) uncoveredRoot->endAppearanceTransition();
                     for (const auto& c : chain) {
                         c->beingDismissed_ = false;
                         c->transitioning_ = false;
                         c->presenting_.reset();
                         c->presented_.reset();
                     }
                     // Dropped before the completion runs, so the completion can present another
                     // controller from here.
                     presenter->presented_.reset();
                     if (completion) completion();
                 });
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child)
{
    if (!child || child.get() == this) return;
    if (child->parentViewController().get() == this) return;
    // Leaves the old parent first, so a child is in one children_ list at a time.
    child->removeFromParentViewController();
    // Adding sends only the will-move call and removing only the did-move call; neither method
    // sends the other half, and neither touches the views.
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->setParent(std::static_pointer_cast<ViewController>(shared_from_this()));
}

void ViewController::removeFromParentViewController()
{
    auto parent = parent_.lock();
    if (!parent) return;
    // The parent's list may hold the last strong reference, so this one keeps the controller alive
    // until the method returns.
    auto self = shared_from_this();
    auto& siblings = parent->children_;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [this](const auto& c) { return c.get() == this; }),
                   siblings.end());
    // Cleared before the hook, which then finds no parent.
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

void ViewController::viewWillTransitionToSize(Size size)
{
    // Walks children_ itself, so an override must not add or remove children of this controller
    // meanwhile.
    for (const auto& child : children_) child->viewWillTransitionToSize(size);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const
{
    // The search starts at the parent, so a navigation controller gets the one around it, not
    // itself.
    for (auto c = parent_.lock(); c; c = c->parent_.lock()) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(c)) return nav;
    }
    return nullptr;
}

void ViewController::setStoryboard(const std::shared_ptr<Storyboard>& storyboard, std::string sceneIdentifier)
{
    storyboard_ = storyboard;
    sceneIdentifier_ = std::move(sceneIdentifier);
}

const ViewController::UnwindAction* ViewController::unwindAction(const std::string& name) const
{
    auto it = unwindActions_.find(name);
    // Points at the map's own entry: adding other names leaves it valid, while adding the same
    // name again replaces the action behind it.
    return it == unwindActions_.end() ? nullptr : &it->second;
}

std::shared_ptr<void> ViewController::associatedObject(const std::string& key) const
{
    auto it = associated_.find(key);
    // The type is erased, so the caller must cast back to the type it stored under this key.
    return it == associated_.end() ? nullptr : it->second;
}

void ViewController::setAssociatedObject(const std::string& key, std::shared_ptr<void> object)
{
    if (object) {
        associated_[key] = std::move(object);
    } else {
        // Storing null removes the key, so a null result from associatedObject means nothing is
        // kept there.
        associated_.erase(key);
    }
}

}  // namespace ui
