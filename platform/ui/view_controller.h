#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/object.h"
#include "platform/ui/interface_orientation.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller_navigation_item.h"

namespace ui {

class NavigationController;
class Storyboard;
class StoryboardSegue;
class UserActivity;

enum class ModalPresentationStyle { FullScreen, OverFullScreen, OverCurrentContext };
enum class ModalTransitionStyle { CoverVertical, CrossDissolve, FlipHorizontal };

// Where a controller stands between its appearance calls.
enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

// Manages one screen's view: made lazily on first access (loadView, then
// viewDidLoad), then told viewWillAppear / viewDidAppear / viewWillDisappear /
// viewDidDisappear as it comes and goes, whether a container, a presentation
// or the window shows it. While a presentation or a push runs, the flags
// (isBeingPresented, isMovingToParentViewController, ...) are true during
// those calls. Made with std::make_shared.
class ViewController : public foundation::Object, public ViewOwner {
public:
    using Completion = std::function<void()>;
    using Sender = std::shared_ptr<void>;

    ViewController();
    ~ViewController() override;

    // The view, loaded on first access.
    ViewRef view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(ViewRef view);
    // A controller's view is in a window and has appeared.
    bool isVisible() const { return appearance_ == AppearanceState::Appeared; }
    AppearanceState appearanceState() const { return appearance_; }

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    NavigationItem& navigationItem() { return navigationItem_; }

    // The interface file whose first top-level view (with this controller as
    // owner, so its outlets connect) becomes the view; empty: a plain view.
    std::string nibName;

    // The hand-off activity this screen stands for (the platform's responder property), or none.
    std::shared_ptr<UserActivity> userActivity;

    // Lifecycle hooks for subclasses (call the base).
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated);
    virtual void viewDidAppear(bool animated);
    virtual void viewWillDisappear(bool animated);
    virtual void viewDidDisappear(bool animated);
    virtual void viewDidLayoutSubviews() {}

    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    bool isMovingToParentViewController() const { return movingToParent_; }
    bool isMovingFromParentViewController() const { return movingFromParent_; }

    // Modal presentation: the presented controller's view covers the
    // presenter's window; the completion runs after its viewDidAppear.
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               Completion completion = {});
    // Dismisses what this controller presents (or, when it presents nothing,
    // itself from its presenter), with everything presented above it.
    void dismissViewController(bool animated, Completion completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
    ModalPresentationStyle modalPresentationStyle = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle modalTransitionStyle = ModalTransitionStyle::CoverVertical;

    // Containment.
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController*) {}
    virtual void didMoveToParentViewController(ViewController*) {}
    // The nearest navigation controller among this controller and its parents.
    std::shared_ptr<NavigationController> navigationController() const;
    // The children whose appearance follows this controller's (a container's
    // visible children; every child with its view in this view by default).
    virtual std::vector<std::shared_ptr<ViewController>> appearanceChildren();

    // Appearance driving for containers and presentations. Calls that do not
    // change the state (appearing when already appeared) are ignored.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    // Whether a navigation controller sets the top content inset of this
    // screen's scroll view (its view, or the view's first subview) so the
    // content starts below a translucent navigation bar.
    bool automaticallyAdjustsScrollViewInsets = true;

    virtual unsigned supportedInterfaceOrientations() const { return InterfaceOrientationMaskAllButUpsideDown; }
    virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() const
    {
        return InterfaceOrientation::Portrait;
    }
    virtual bool shouldAutorotate() const { return true; }
    // The window is about to turn to this size; the default tells the children.
    virtual void viewWillTransitionToSize(Size size);

    // Storyboard wiring: the storyboard and scene that made this controller.
    std::shared_ptr<Storyboard> storyboard() const { return storyboard_; }
    const std::string& sceneIdentifier() const { return sceneIdentifier_; }
    void setStoryboard(const std::shared_ptr<Storyboard>& storyboard, std::string sceneIdentifier);
    // Runs the storyboard segue of this scene with the identifier: asks
    // shouldPerformSegue, makes the destination, prepares, performs. False
    // when there is no such segue or it was declined.
    bool performSegueWithIdentifier(const std::string& identifier, Sender sender = nullptr);
    virtual bool shouldPerformSegueWithIdentifier(const std::string&, const Sender&) { return true; }
    virtual void prepareForSegue(StoryboardSegue&, const Sender&) {}
    // Unwind actions by name: the storyboard's exit segues look for the
    // nearest controller up the chain that has the action.
    using UnwindAction = std::function<void(StoryboardSegue&)>;
    void addUnwindAction(const std::string& name, UnwindAction action) { unwindActions_[name] = std::move(action); }
    const UnwindAction* unwindAction(const std::string& name) const;

    // Objects other code keeps per controller (extensions' state), by key.
    std::shared_ptr<void> associatedObject(const std::string& key) const;
    void setAssociatedObject(const std::string& key, std::shared_ptr<void> object);

    // ViewOwner: appearance when the view enters or leaves a window directly.
    void ownedViewDidMoveToWindow(bool inWindow) override;
    void ownedViewDidLayoutSubviews() override { viewDidLayoutSubviews(); }

private:
    friend class NavigationController;
    void setParent(const std::shared_ptr<ViewController>& parent) { parent_ = parent; }
    bool hasDriver() const;

    ViewRef view_;
    std::string title_;
    NavigationItem navigationItem_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    std::shared_ptr<Storyboard> storyboard_;
    std::string sceneIdentifier_;
    std::map<std::string, UnwindAction> unwindActions_;
    std::map<std::string, std::shared_ptr<void>> associated_;
    AppearanceState appearance_ = AppearanceState::Disappeared;
    bool appearanceAnimated_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    bool movingToParent_ = false;
    bool movingFromParent_ = false;
    bool transitioning_ = false;
};

using ViewControllerRef = std::shared_ptr<ViewController>;

}  // namespace ui
