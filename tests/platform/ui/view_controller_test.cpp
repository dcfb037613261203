/*
 * Moves view controllers through navigation, presentation, containment and rotation, and checks
 * the exact order of the calls they receive. Recording controllers write each load and appearance
 * call to a journal shared by a test; in the expected entries [m] goes with a screen being added,
 * [f] with one being removed, [p] with one being presented and [d] with one being dismissed.
 * Animated changes finish only when virtual time is advanced, so tests move the clock before
 * reading the final entries. Tests clear the journal after their setup, which keeps earlier
 * appearances out of the comparison.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/table_view.h"
#include "platform/ui/window.h"
#include "tests/platform/ui/lifecycle_recorder.h"

namespace {

using Journal = std::vector<std::string>;
using uitest::RecordingController;

// A window showing a navigation controller whose root is "A"; the journal
// starts empty once everything has appeared.
struct NavigationFixture : ::testing::Test {
    // Members are built in this order and depend on it: the controller needs the journal, and the
    // navigation controller needs the root. Virtual time comes first so that it outlives them all.
    foundation::ScopedVirtualTime time;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    ui::WindowRef window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    std::shared_ptr<RecordingController> a = make("A");
    std::shared_ptr<ui::NavigationController> nav = ui::NavigationController::withRoot(a);

    NavigationFixture()
    {
        window->setRootViewController(nav);
        // One second lets the first appearance finish, so its entries are in the journal before it
        // is cleared.
        time.advance(1);
        journal->clear();
    }

    std::shared_ptr<RecordingController> make(const std::string& name)
    {
        return std::make_shared<RecordingController>(name, journal);
    }
};

// The action receives the fixture, so a case can create controllers that write to that test's own
// journal.
struct LifecycleCase {
    const char* name;
    bool animated;
    std::function<void(NavigationFixture&)> act;
    Journal expected;
};

// Adds the parameter to the fixture by a separate interface, which leaves the plain fixture usable
// for tests without parameters.
class LifecycleOrder : public NavigationFixture, public ::testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleOrder, CallsComeInThePlatformsOrderWithTheirFlags)
{
    GetParam().act(*this);
    // Gives an animated transition time to end; for an immediate one it changes nothing in the
    // expected order.
    time.advance(1);
    EXPECT_EQ(*journal, GetParam().expected);
}

std::vector<LifecycleCase> lifecycleCases()
{
    std::vector<LifecycleCase> cases;
    // Both modes share the same expected entries: animation may delay the later calls but must not
    // reorder them.
    for (bool animated : {false, true}) {
        const std::string suffix = animated ? "Animated" : "Immediate";
        // The covered screen carries no letter because it stays in the stack; only the one being
        // added is marked. Its view loads before any appearance call.
        cases.push_back({"push", animated,
                         [animated](NavigationFixture& f) { f.nav->pushViewController(f.make("B"), animated); },
                         {"B load", "A willDisappear", "B willAppear [m]", "A didDisappear", "B didAppear [m]"}});
        cases.push_back({"pop", animated,
                         [animated](NavigationFixture& f) {
                             // The screen to pop is pushed without animation and its entries are
                             // dropped, so only the pop is compared. "B load" is missing because
                             // the view already exists.
                             f.nav->pushViewController(f.make("B"), false);
                             f.journal->clear();
                             f.nav->popViewController(animated);
                         },
                         {"B willDisappear [f]", "A willAppear", "B didDisappear [f]", "A didAppear"}});
        // Here the old root leaves the stack, so unlike in a push its disappearance is marked [f].
        cases.push_back({"replace", animated,
                         [animated](NavigationFixture& f) { f.nav->setViewControllers({f.make("C")}, animated); },
                         {"C load", "A willDisappear [f]", "C willAppear [m]", "A didDisappear [f]",
                          "C didAppear [m]"}});
        cases.push_back({"present", animated,
                         [animated](NavigationFixture& f) { f.a->presentViewController(f.make("M"), animated); },
                         {"M load", "A willDisappear", "M willAppear [p]", "A didDisappear", "M didAppear [p]"}});
        cases.push_back({"dismiss", animated,
                         [animated](NavigationFixture& f) {
                             // As with pop, the setup runs at once and is cleared. The uncovered
                             // screen reappears without a letter and without loading again.
                             f.a->presentViewController(f.make("M"), false);
                             f.journal->clear();
                             f.a->dismissViewController(animated);
                         },
                         {"M willDisappear [d]", "A willAppear", "M didDisappear [d]", "A didAppear"}});
    }
    return cases;
}

// GoogleTest needs unique names, and each action occurs twice, so the mode is added to the name.
INSTANTIATE_TEST_SUITE_P(Transitions, LifecycleOrder, ::testing::ValuesIn(lifecycleCases()),
                         [](const auto& param) {
                             return std::string(param.param.name) + (param.param.animated ? "Animated" : "Immediate");
                         });

TEST_F(NavigationFixture, AnAnimatedPushEndsOnlyAfterItsDuration)
{
    auto b = make("B");
    nav->pushViewController(b, true);
    // Halfway through, both "will" calls have been made and the new screen already counts as the
    // top one, while the "did" calls are still outstanding.
    time.advance(ui::NavigationController::kTransitionDuration / 2);
    EXPECT_EQ(journal->back(), "B willAppear [m]");
    EXPECT_EQ(nav->topViewController(), b);
    // Brings the total to one and a half durations, safely past the end.
    time.advance(ui::NavigationController::kTransitionDuration);
    EXPECT_EQ(journal->back(), "B didAppear [m]");
    EXPECT_EQ(b->parentViewController(), nav);
    // Once the push is over, the covered screen's view is taken out of the window.
    EXPECT_FALSE(a->view()->window());
}

TEST_F(NavigationFixture, PoppingTheRootDoesNothingAndPopToRootDropsTheMiddle)
{
    // The root cannot be popped; the call returns null and leaves the stack alone.
    EXPECT_EQ(nav->popViewController(false), nullptr);
    auto b = make("B"), c = make("C");
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    journal->clear();
    const auto popped = nav->popToRootViewController(false);
    // The removed screens come back in stack order, bottom first, and include the middle one that
    // was not visible.
    EXPECT_EQ(popped, (std::vector<ui::ViewControllerRef>{b, c}));
    // Only the screen on top and the one uncovered take part.
    EXPECT_EQ(*journal, (Journal{"C willDisappear [f]", "A willAppear", "C didDisappear [f]", "A didAppear"}));
    EXPECT_EQ(b->parentViewController(), nullptr);
    EXPECT_EQ(nav->viewControllers().size(), 1U);
}

TEST_F(NavigationFixture, ScreensPushedWhileOffScreenAppearWhenTheContainerDoes)
{
    // Taking the container out of the window makes its top screen disappear, without a letter
    // because it stays in the stack.
    window->setRootViewController(nullptr);
    EXPECT_EQ(*journal, (Journal{"A willDisappear", "A didDisappear"}));
    journal->clear();
    nav->pushViewController(make("B"), true);
    // Off screen, the push loads the view but sends no appearance calls and starts no transition,
    // even though animation was asked for.
    EXPECT_EQ(*journal, (Journal{"B load"}));
    window->setRootViewController(nav);
    // The screen now appears because its container does and not because it is being added, so [m]
    // is absent.
    EXPECT_EQ(*journal, (Journal{"B load", "B willAppear", "B didAppear"}));
}

TEST(ViewControllerTest, AViewLoadsOnceOnFirstAccessAndAppearsWhenAddedToAWindow)
{
    foundation::ScopedVirtualTime time;
    auto journal = std::make_shared<Journal>();
    auto screen = std::make_shared<RecordingController>("S", journal);
    EXPECT_FALSE(screen->isViewLoaded());
    // The first access loads the view; the second, below, has to return the same object and add no
    // further "load".
    auto view = screen->view();
    EXPECT_EQ(screen->view(), view);
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    auto holder = ui::View::make(ui::Rect::make(0, 0, 100, 100));
    holder->addSubview(view);
    // Being inside another view is not enough to appear: the holder has no window yet.
    EXPECT_EQ(*journal, (Journal{"S load"}));
    window->addSubview(holder);
    // Removing an ancestor counts as well, and both disappearance calls follow at once without any
    // time passing.
    holder->removeFromSuperview();
    EXPECT_EQ(*journal, (Journal{"S load", "S willAppear", "S didAppear", "S willDisappear", "S didDisappear"}));
}

TEST(ViewControllerTest, PresentationRunsItsCompletionAfterAppearingAndLinksBothSides)
{
    foundation::ScopedVirtualTime time;
    auto journal = std::make_shared<Journal>();
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    auto root = std::make_shared<RecordingController>("R", journal);
    window->setRootViewController(root);
    auto modal = std::make_shared<RecordingController>("M", journal);
    bool presented = false;
    root->presentViewController(modal, true, [&] {
        presented = true;
        journal->push_back("completion");
    });
    // With animation the presentation is still running when the call returns, so the completion
    // must wait for the clock.
    EXPECT_FALSE(presented);
    time.advance(1);
    EXPECT_TRUE(presented);
    // The completion comes last, after the presented screen's "didAppear", so it may rely on the
    // screen being fully shown.
    EXPECT_EQ(journal->back(), "completion");
    EXPECT_EQ(root->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), root);
    EXPECT_EQ(modal->view()->frame(), window->bounds());

    // The presented screen dismissing itself goes through its presenter.
    bool dismissed = false;
    modal->dismissViewController(true, [&] { dismissed = true; });
    time.advance(1);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(modal->view()->superview(), nullptr);
    // The presenter counts as visible again once the dismissal has finished.
    EXPECT_TRUE(root->isVisible());
}

TEST(ViewControllerTest, NavigationItemsShowInTheBarWithABackButtonBelowTheRoot)
{
    foundation::ScopedVirtualTime time;
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    auto root = std::make_shared<ui::ViewController>();
    root->setTitle("Shows");
    auto nav = ui::NavigationController::withRoot(root);
    window->setRootViewController(nav);
    const auto& bar = nav->navigationBar();
    EXPECT_EQ(bar->titleLabel()->text(), "Shows");
    // At the root there is nothing to go back to, so the bar offers no back button.
    EXPECT_EQ(bar->backButton(), nullptr);
    auto next = std::make_shared<ui::ViewController>();
    bool tapped = false;
    next->navigationItem().setRightBarButtonItem(ui::BarButtonItem::withTitle("Edit", [&] { tapped = true; }));
    nav->pushViewController(next, false);
    ASSERT_NE(bar->backButton(), nullptr);
    ASSERT_EQ(bar->rightItemViews().size(), 1U);
    // The bar hands out plain views, so the cast is needed to reach the control and fire its
    // action without a touch.
    std::dynamic_pointer_cast<ui::Control>(bar->rightItemViews()[0])->sendActions(ui::ControlEventTouchUpInside);
    EXPECT_TRUE(tapped);
    bar->backButton()->sendActions(ui::ControlEventTouchUpInside);
    // Gives the pop started by the back button time to finish before the top screen is checked.
    time.advance(1);
    EXPECT_EQ(nav->topViewController(), root);
}

}  // namespace

namespace {

TEST(ContainmentTest, AChildWhoseViewIsInItsParentsViewAppearsWithTheParent)
{
    foundation::ScopedVirtualTime time;
    auto journal = std::make_shared<Journal>();
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    auto parent = std::make_shared<RecordingController>("P", journal);
    auto child = std::make_shared<RecordingController>("C", journal);
    auto hidden = std::make_shared<RecordingController>("H", journal);
    parent->addChildViewController(child);
    // This child's view is never requested, so the journal must hold no entry for it, not even a
    // load: being a child is not enough to appear.
    parent->addChildViewController(hidden);
    parent->view()->addSubview(child->view());
    EXPECT_EQ(child->parentViewController(), parent);
    EXPECT_EQ(parent->childViewControllers().size(), 2U);
    window->setRootViewController(parent);
    // Each phase reaches the parent before the child. "C load" comes from the access to its view
    // above, before the window was involved.
    EXPECT_EQ(*journal, (Journal{"P load", "C load", "P willAppear", "C willAppear", "P didAppear", "C didAppear"}));
    hidden->removeFromParentViewController();
    EXPECT_EQ(hidden->parentViewController(), nullptr);
    EXPECT_EQ(parent->childViewControllers().size(), 1U);
}

TEST(ContainmentTest, TheNavigationDelegateHearsEachShownScreenAndOrientationsFollowTheTop)
{
    foundation::ScopedVirtualTime time;
    class LandscapeScreen : public ui::ViewController {
    public:
        unsigned supportedInterfaceOrientations() const override { return ui::InterfaceOrientationMaskLandscape; }
    };
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    auto nav = ui::NavigationController::withRoot(std::make_shared<ui::ViewController>());
    window->setRootViewController(nav);
    std::vector<std::string> shown;
    nav->delegate.willShowViewController = [&](auto&, ui::ViewController&, bool) { shown.push_back("will"); };
    nav->delegate.didShowViewController = [&](auto&, ui::ViewController&, bool) { shown.push_back("did"); };
    nav->pushViewController(std::make_shared<LandscapeScreen>(), true);
    // The "will" callback runs during the push, while "did" waits until the animated transition
    // has ended.
    EXPECT_EQ(shown, (std::vector<std::string>{"will"}));
    time.advance(1);
    EXPECT_EQ(shown, (std::vector<std::string>{"will", "did"}));
    // The container answers with its top screen's orientations and not with its own defaults.
    EXPECT_EQ(nav->supportedInterfaceOrientations(), ui::InterfaceOrientationMaskLandscape);
    nav->setNavigationBarHidden(true, false);
    EXPECT_TRUE(nav->navigationBar()->isHidden());
    EXPECT_TRUE(nav->isNavigationBarHidden());
}

}  // namespace

namespace {

// A screen whose view holds a table filling it.
class ListScreen : public ui::ViewController {
public:
    // Created together with the screen, so tests can reach the table before the view has loaded;
    // it joins the view in viewDidLoad.
    std::shared_ptr<ui::TableView> table = ui::View::make<ui::TableView>(ui::Rect::make(0, 0, 320, 568));

    void viewDidLoad() override
    {
        table->dataSource.numberOfRowsInSection = [](ui::TableView&, int) { return 30; };
        // The identifier has to be registered before a row is asked for, because the cell callback
        // relies on dequeuing alone to get one.
        table->registerCell("row", [] { return std::make_shared<ui::TableViewCell>(); });
        table->dataSource.cellForRowAtIndexPath = [](ui::TableView& t, ui::IndexPath) { return t.dequeueReusableCellWithIdentifier("row"); };
        view()->addSubview(table);
    }
};

TEST(NavigationInsetsTest, ContentStartsBelowATranslucentBarAndUnderAnOpaqueOneItIsLeftAlone)
{
    foundation::ScopedVirtualTime time;
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    auto list = std::make_shared<ListScreen>();
    auto nav = ui::NavigationController::withRoot(list);
    window->setRootViewController(nav);
    // The insets are worked out during layout, so they are current only after this call.
    window->layoutIfNeeded();
    const double barBottom = nav->navigationBar()->frame().maxY();
    ASSERT_GT(barBottom, 40);
    EXPECT_EQ(list->table->contentInset().top, barBottom);
    // The negative offset cancels the inset at rest: with a bar ending at 64, an offset of -64
    // puts content row 0 at y 64, just below the bar.
    EXPECT_EQ(list->table->contentOffset().y, -barBottom);
    // The first row is wholly below the bar.
    const auto first = list->table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(first);
    // The cell's frame is relative to the scrolled content, so it is converted to window
    // coordinates before being compared with the bar.
    EXPECT_GE(first->convertRectTo(first->bounds(), window.get()).minY(), barBottom);

    // A pushed screen that manages its own insets keeps them.
    auto own = std::make_shared<ListScreen>();
    // Set before the push, because the layout that follows would otherwise adjust the table.
    own->automaticallyAdjustsScrollViewInsets = false;
    nav->pushViewController(own, false);
    window->layoutIfNeeded();
    EXPECT_EQ(own->table->contentInset().top, 0);

    // Brings the first list back to the top so that it is the one laid out again under the changed
    // bar.
    nav->popViewController(false);
    nav->navigationBar()->setTranslucent(false);
    nav->setNavigationBarHidden(true, false);
    window->layoutIfNeeded();
    // The inset given earlier is taken back, and the offset returns from its negative value to
    // zero with it, so no empty strip is left at the top.
    EXPECT_EQ(list->table->contentInset().top, 0);
    EXPECT_EQ(list->table->contentOffset().y, 0);
}

}  // namespace

namespace {

// A screen that records its lifecycle with the bounds it saw, and the sizes it was told the window turns to.
class SizedScreen : public RecordingController {
public:
    // The base class is initialised first and receives copies of both arguments; only then are
    // they moved into this class's own members, so the base never sees an emptied value.
    SizedScreen(std::string name, std::shared_ptr<Journal> journal, unsigned orientations)
        : RecordingController(name, journal), name_(std::move(name)), journal_(std::move(journal)), orientations_(orientations)
    {
    }
    unsigned supportedInterfaceOrientations() const override { return orientations_; }
    ui::InterfaceOrientation preferredInterfaceOrientationForPresentation() const override
    {
        // Only a mask equal to the landscape one asks for a landscape presentation; any other mask
        // gives portrait.
        return orientations_ == ui::InterfaceOrientationMaskLandscape ? ui::InterfaceOrientation::LandscapeRight
                                                                      : ui::InterfaceOrientation::Portrait;
    }
    void viewWillAppear(bool animated) override
    {
        RecordingController::viewWillAppear(animated);
        // The base class has just written its entry, so the width is appended to that one, as in
        // "player willAppear [p] 568". Calling the base later would attach it to the wrong entry.
        journal_->back() += " " + std::to_string(static_cast<int>(view()->bounds().width()));
    }
    void viewWillTransitionToSize(ui::Size size) override
    {
        journal_->push_back(name_ + " turns to " + std::to_string(static_cast<int>(size.width)));
        ui::ViewController::viewWillTransitionToSize(size);
    }
    void viewDidLayoutSubviews() override { journal_->push_back(name_ + " layout " + std::to_string(static_cast<int>(view()->bounds().width()))); }

private:
    std::string name_;
    std::shared_ptr<Journal> journal_;
    unsigned orientations_;
};

TEST(OrientationTest, ALandscapeOnlyScreenTurnsTheWindowAndItsDismissalTurnsItBack)
{
    foundation::ScopedVirtualTime time;
    // The main screen is shared by the whole process and turns along with the window, so its
    // bounds are saved here and put back at the end.
    const ui::Rect screenBefore = ui::Screen::main().bounds();
    ui::Screen::main().setBounds(ui::Rect::make(0, 0, 320, 568));
    auto journal = std::make_shared<Journal>();
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    auto list = std::make_shared<SizedScreen>("list", journal, ui::InterfaceOrientationMaskPortrait);
    window->setRootViewController(list);
    window->layoutIfNeeded();
    // Drops the entries from the first appearance and layout, leaving only what the presentation
    // causes.
    journal->clear();

    auto player = std::make_shared<SizedScreen>("player", journal, ui::InterfaceOrientationMaskLandscape);
    list->presentViewController(player, false);
    // The window turns during the call itself, since neither the presentation nor the rotation is
    // animated.
    EXPECT_EQ(window->interfaceOrientation(), ui::InterfaceOrientation::LandscapeRight);
    EXPECT_EQ(window->bounds().size, (ui::Size{568, 320}));
    EXPECT_EQ(ui::Screen::main().bounds().size, (ui::Size{568, 320}));
    EXPECT_EQ(player->view()->frame().size, (ui::Size{568, 320}));
    // The turn and the new layout come before the appearance calls, so the player already sees the
    // landscape width of 568 when it is about to appear.
    EXPECT_EQ(*journal, (Journal{"player load", "list turns to 568", "player turns to 568", "list layout 568",
                                 "list willDisappear", "player willAppear [p] 568", "list didDisappear", "player didAppear [p]"}));
    journal->clear();

    list->dismissViewController(false);
    EXPECT_EQ(window->interfaceOrientation(), ui::InterfaceOrientation::Portrait);
    EXPECT_EQ(window->bounds().size, (ui::Size{320, 568}));
    EXPECT_EQ(ui::Screen::main().bounds().size, (ui::Size{320, 568}));
    EXPECT_EQ(list->view()->bounds().size, (ui::Size{320, 568}));
    // On the way back the order differs: the list is told it will appear while the window is still
    // 568 wide, and turns to 320 afterwards. Code in viewWillAppear can therefore still see
    // landscape bounds.
    EXPECT_EQ(*journal, (Journal{"player willDisappear [d]", "list willAppear 568", "list turns to 320", "player turns to 320", "list layout 320",
                                 "player didDisappear [d]", "list didAppear"}));
    ui::Screen::main().setBounds(screenBefore);
}

// A portrait screen that presents a landscape one as it appears (a link
// handled when the screen first shows).
class PresentingOnAppearance : public SizedScreen {
public:
    using SizedScreen::SizedScreen;
    std::shared_ptr<ui::ViewController> toPresent;
    void viewDidAppear(bool animated) override
    {
        SizedScreen::viewDidAppear(animated);
        // The pointer is emptied before presenting, so a later appearance, such as the one after
        // the dismissal, does not present the screen again.
        if (toPresent) presentViewController(std::exchange(toPresent, nullptr), false);
    }
};

TEST(OrientationTest, ARootThatPresentsALandscapeScreenAsItAppearsLeavesTheWindowTurned)
{
    foundation::ScopedVirtualTime time;
    const ui::Rect screenBefore = ui::Screen::main().bounds();
    ui::Screen::main().setBounds(ui::Rect::make(0, 0, 320, 568));
    auto journal = std::make_shared<Journal>();
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    // Another root goes first, so the screen under test appears while the window is replacing one
    // root with another.
    window->setRootViewController(std::make_shared<SizedScreen>("loading", journal, ui::InterfaceOrientationMaskPortrait));
    auto root = std::make_shared<PresentingOnAppearance>("root", journal, ui::InterfaceOrientationMaskPortrait);
    auto player = std::make_shared<SizedScreen>("player", journal, ui::InterfaceOrientationMaskLandscape);
    root->toPresent = player;
    // The presentation starts inside this call, from the new root's viewDidAppear. Whatever the
    // window still does to finish the switch must not turn it back to the root's portrait.
    window->setRootViewController(root);
    ASSERT_EQ(root->presentedViewController(), player);
    EXPECT_EQ(window->interfaceOrientation(), ui::InterfaceOrientation::LandscapeRight);
    EXPECT_EQ(window->bounds().size, (ui::Size{568, 320}));
    EXPECT_EQ(player->view()->frame().size, (ui::Size{568, 320}));
    // Later tests read the same shared screen, so the landscape size must not be left behind.
    ui::Screen::main().setBounds(screenBefore);
}

}  // namespace
