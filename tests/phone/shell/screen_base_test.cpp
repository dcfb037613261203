/*
 * Checks the parts that phone screens are built from: segues prepared by blocks, the segue that
 * swaps a whole stack, orientation, the hit testing of two views, the button and the menu bar
 * item. SegueFixture registers a small storyboard, instantiates it into a window and removes it
 * afterwards; the remaining tests build their views and controllers directly. Animated steps run
 * on a virtual clock, so a test can look at the state during a transition as well as after it.
 */
#include <gtest/gtest.h>

#include "phone/shell/menu_bar_button_item.h"
#include "phone/shell/ovl_button.h"
#include "phone/shell/ovl_navigation_bar.h"
#include "phone/shell/ovl_replacement_storyboard_segue.h"
#include "phone/shell/ovl_touch_passthrough_view.h"
#include "phone/shell/ovl_view_controller.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/sliding_view_controller.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"

namespace {

// A screen with two segue block properties, one of them left empty.
class ScreenWithBlocks : public ovl::OVLViewController {
public:
    ScreenWithBlocks()
    {
        // The address of the member is handed over, not its value, so a block assigned after
        // construction is still found. The string has to equal the segue identifier, as the lookup
        // goes by that name.
        declareSegueBlock("showOVLAboutViewController", &showOVLAboutViewController);
        declareSegueBlock("showOVLMoreViewController", &showOVLMoreViewController);
    }
    SegueBlock showOVLAboutViewController;
    SegueBlock showOVLMoreViewController;
};

// A storyboard whose "source" scene has segues to "about" by several names.
struct SegueFixture : ::testing::Test {
    // Declared first, so the virtual clock is in place before the window and the controllers are
    // made, and is destroyed after them.
    foundation::ScopedVirtualTime time;
    ui::WindowRef window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ScreenWithBlocks> source;

    SegueFixture()
    {
        // The name is registered for the whole process; the destructor takes it out again so that
        // the next test can register it afresh.
        ui::Storyboard::registerStoryboard("SegueTest", [](ui::Storyboard& s) {
            s.setInitialScene("nav");
            // The root is made through the storyboard, not with make_shared, so that it belongs to
            // the scene "source" and can perform the segues declared for it.
            s.addScene("nav", [](ui::Storyboard& sb) -> ui::ViewControllerRef {
                auto root = sb.instantiateViewControllerWithIdentifier("source");
                return ui::NavigationController::withRoot(root);
            });
            s.addScene("source", [](ui::Storyboard&) { return std::make_shared<ScreenWithBlocks>(); });
            s.addScene("about", [](ui::Storyboard&) { return std::make_shared<ovl::OVLViewController>(); });
            // Four identifiers lead to the same scene, so a difference between the tests can come
            // only from how the identifier is matched to a block.
            for (const char* id : {"showOVLAboutViewController", "showOVLMoreViewController", "showUnknown", ""}) {
                s.addPushSegue("source", id, "about");
            }
            s.addCustomSegue("source", "replaceWithAbout", "about", ovl::OVLReplacementStoryboardSegue::make);
        });
        nav = std::dynamic_pointer_cast<ui::NavigationController>(
            ui::Storyboard::named("SegueTest")->instantiateInitialViewController());
        source = std::dynamic_pointer_cast<ScreenWithBlocks>(nav->topViewController());
        window->setRootViewController(nav);
    }
    ~SegueFixture() override { ui::Storyboard::unregisterStoryboard("SegueTest"); }
};

TEST_F(SegueFixture, ASegueIsPreparedByTheBlockNamedLikeItsIdentifier)
{
    ASSERT_TRUE(source);
    std::vector<std::string> prepared;
    // The sender travels as an untyped shared pointer. The block below casts it back statically,
    // so the type there must be the one created here.
    auto sender = std::make_shared<int>(7);
    source->showOVLAboutViewController = [&](ui::StoryboardSegue& segue, const ui::ViewController::Sender& s) {
        prepared.push_back(segue.identifier() + " " + std::to_string(*std::static_pointer_cast<int>(s)));
        EXPECT_EQ(segue.sourceViewController(), source);
        EXPECT_EQ(segue.destinationViewController()->sceneIdentifier(), "about");
    };
    EXPECT_TRUE(source->performSegueWithIdentifier("showOVLAboutViewController", sender));
    // One entry means that the block ran exactly once, with the segue's identifier and the
    // sender's 7.
    EXPECT_EQ(prepared, (std::vector<std::string>{"showOVLAboutViewController 7"}));
    time.advance(1);
    // The push leaves source and the new screen on the stack.
    EXPECT_EQ(nav->viewControllers().size(), 2U);
}

TEST_F(SegueFixture, SeguesWithoutAMatchingBlockPerformUnprepared)
{
    int called = 0;
    source->showOVLAboutViewController = [&](ui::StoryboardSegue&, const ui::ViewController::Sender&) { ++called; };
    // A nil block, an identifier no property answers, no identifier.
    for (const char* id : {"showOVLMoreViewController", "showUnknown", ""}) {
        // Goes back to the root first; otherwise the stack would grow to 3 and then 4, and the
        // check for 2 would fail after the first pass.
        nav->popToRootViewController(false);
        EXPECT_TRUE(source->performSegueWithIdentifier(id)) << id;
        time.advance(1);
        EXPECT_EQ(nav->viewControllers().size(), 2U) << id;
    }
    // The only block that is set must not be used as a fallback for identifiers that are not its
    // own.
    EXPECT_EQ(called, 0);
}

TEST_F(SegueFixture, AReplacementSegueSwapsTheStack)
{
    // A second screen on top of source means the swap has two controllers to remove, not just one.
    nav->pushViewController(std::make_shared<ovl::OVLViewController>(), false);
    ui::ViewControllerRef destination;
    source->navigationController();
    auto top = nav->topViewController();
    ASSERT_NE(top, source);
    // The side menu's way: the segue is told its navigation controller while it is prepared.
    class Preparer : public ovl::OVLViewController {
    public:
        std::shared_ptr<ui::NavigationController> target;
        // Runs before the segue is performed, which is the last chance to tell it where to act.
        // The cast to a reference throws if the segue is of another kind, and the base method is
        // called at the end so that its lookup of blocks still takes place.
        void prepareForSegue(ui::StoryboardSegue& segue, const Sender& sender) override
        {
            auto& replacement = dynamic_cast<ovl::OVLReplacementStoryboardSegue&>(segue);
            // As created by the storyboard, the segue is not animated and knows no navigation
            // controller, so both have to be set here.
            EXPECT_FALSE(replacement.animated());
            EXPECT_EQ(replacement.navigationController(), nullptr);
            replacement.setAnimated(true);
            replacement.setNavigationController(target);
            OVLViewController::prepareForSegue(segue, sender);
        }
    };
    auto storyboard = source->storyboard();
    auto menu = std::make_shared<Preparer>();
    menu->target = nav;
    // This controller is not on the stack. Given the storyboard and the scene name "source", it
    // can perform the segues declared for that scene.
    menu->setStoryboard(storyboard, "source");
    EXPECT_TRUE(menu->performSegueWithIdentifier("replaceWithAbout"));
    // No time has passed yet: the stack changes at once, and only the dissolve goes on afterwards.
    ASSERT_EQ(nav->viewControllers().size(), 1U);
    destination = nav->topViewController();
    EXPECT_EQ(destination->sceneIdentifier(), "about");
    // The cross-dissolve runs for 0.2 s over the navigation controller's view.
    EXPECT_FALSE(nav->view()->layer()->animationKeys().empty());
    // 0.2 s plus a margin of 0.05 s, so the dissolve is surely over.
    time.advance(ovl::OVLReplacementStoryboardSegue::kCrossDissolveDuration + 0.05);
    EXPECT_TRUE(nav->view()->layer()->animationKeys().empty());
    // The old top screen must be off screen and without a parent; the test still holds a pointer
    // to it, so it can be asked.
    EXPECT_TRUE(destination->isVisible());
    EXPECT_FALSE(top->isVisible());
    EXPECT_EQ(top->parentViewController(), nullptr);
}

TEST(ReplacementSegueTest, NotAnimatedItReplacesAtOnceAndWithoutANavigationControllerItDoesNothing)
{
    foundation::ScopedVirtualTime time;
    auto a = std::make_shared<ovl::OVLViewController>();
    auto b = std::make_shared<ovl::OVLViewController>();
    auto c = std::make_shared<ovl::OVLViewController>();
    auto nav = ui::NavigationController::withRoot(a);
    nav->pushViewController(b, false);
    // Its source b does sit in a navigation controller, yet the segue does not go looking for it:
    // without one handed over, the stack stays a, b.
    ovl::OVLReplacementStoryboardSegue orphan("x", b, c);
    orphan.perform();
    EXPECT_EQ(nav->viewControllers(), (std::vector<ui::ViewControllerRef>{a, b}));
    ovl::OVLReplacementStoryboardSegue segue("x", b, c, nav);
    segue.perform();
    // No advance of the clock is needed, and both a and b are gone, not only the source b.
    EXPECT_EQ(nav->viewControllers(), (std::vector<ui::ViewControllerRef>{c}));
}

TEST(ScreenBaseTest, PhoneScreensArePortraitOnly)
{
    ovl::OVLViewController screen;
    EXPECT_EQ(screen.supportedInterfaceOrientations(), ui::InterfaceOrientationMaskPortrait);
    EXPECT_EQ(screen.preferredInterfaceOrientationForPresentation(), ui::InterfaceOrientation::Portrait);
    // Rotation as such stays allowed; it is the mask that keeps the screen in portrait.
    EXPECT_TRUE(screen.shouldAutorotate());
}

TEST(NavigationBarTest, IsEightPointsTallerAndLetsTouchesThroughOutsideItsControls)
{
    foundation::ScopedVirtualTime time;
    ui::NavigationBar plain;
    ovl::OVLNavigationBar bar;
    // Measured against a plain bar, so the expected height follows the platform's own and only the
    // 8 points are fixed here.
    EXPECT_EQ(bar.sizeThatFits({320, 0}).height, plain.sizeThatFits({320, 0}).height + 8);
    EXPECT_EQ(bar.sizeThatFits({320, 0}).width, 320);
    EXPECT_EQ(bar.titleTextAttributes().foregroundColor, ui::Color::clear());

    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    auto beneath = ui::View::make(window->bounds());
    window->addSubview(beneath);
    auto ovlBar = ui::View::make<ovl::OVLNavigationBar>(ui::Rect::make(0, 20, 320, 52));
    window->addSubview(ovlBar);
    ui::NavigationItem item;
    item.setRightBarButtonItem(ui::BarButtonItem::withTitle("Edit", [] {}));
    ovlBar->showItem(&item, {});
    // The layout has to run before the item views are read, because their frames are used below.
    ovlBar->layoutIfNeeded();
    ASSERT_EQ(ovlBar->rightItemViews().size(), 1U);
    const ui::Rect buttonFrame = ovlBar->rightItemViews()[0]->frame();
    // The point lies inside the bar, which covers y 20 to 72, but away from the button, so the
    // view underneath gets the touch.
    EXPECT_EQ(window->hitTest({160, 40}, nullptr), beneath);
    // The button's frame is in the bar's coordinates, while the window is asked in its own, hence
    // the 20 points added for the bar's origin.
    const auto hit = window->hitTest({buttonFrame.midX(), 20 + buttonFrame.midY()}, nullptr);
    // The hit may be a view nested in the button, so being a descendant is enough.
    EXPECT_TRUE(hit && hit->isDescendantOf(ovlBar->rightItemViews()[0].get()));
}

TEST(TouchPassthroughViewTest, SubviewsTakeTouchesOutsideItsBoundsUnlessItClipsHidesOrIsTransparent)
{
    auto host = ui::View::make(ui::Rect::make(0, 0, 320, 568));
    auto passthrough = ui::View::make<ovl::OVLTouchPassthroughView>(ui::Rect::make(0, 0, 100, 100));
    // Covers 80 to 140 both ways, while its parent ends at 100. The point 120, 120 is therefore in
    // the subview but outside the parent, and 90, 90 is in both.
    auto sticking = ui::View::make(ui::Rect::make(80, 80, 60, 60));
    passthrough->addSubview(sticking);
    host->addSubview(passthrough);
    EXPECT_EQ(host->hitTest({120, 120}, nullptr), sticking);
    EXPECT_EQ(host->hitTest({90, 90}, nullptr), sticking);
    // The setter takes a flag, so that the same function can turn the property on for the check
    // and off again afterwards.
    struct Case {
        const char* name;
        std::function<void(ovl::OVLTouchPassthroughView&, bool)> set;
    };
    for (const Case& c : {Case{"clips", [](auto& v, bool on) { v.setClipsToBounds(on); }},
                          Case{"hidden", [](auto& v, bool on) { v.setHidden(on); }},
                          Case{"transparent", [](auto& v, bool on) { v.setAlpha(on ? 0 : 1); }}}) {
        c.set(*passthrough, true);
        // With the property on, the subview no longer receives the touch and it falls to the host
        // behind.
        EXPECT_EQ(host->hitTest({120, 120}, nullptr), host) << c.name;
        // Restored so that the next case tests its own property alone.
        c.set(*passthrough, false);
    }
}

TEST(ButtonTest, RunsItsHandlerOnTouchUpInsideOnly)
{
    auto button = std::make_shared<ovl::OVLButton>();
    int taps = 0;
    // Sent before there is a handler: the event must pass without effect.
    button->sendActions(ui::ControlEventTouchUpInside);
    button->setButtonHandler([&](ovl::OVLButton& sender) {
        EXPECT_EQ(&sender, button.get());
        ++taps;
    });
    button->sendActions(ui::ControlEventTouchUpInside);
    button->sendActions(ui::ControlEventTouchUpOutside);
    // Three events were sent, but only the touch up inside that came after the handler was set
    // counts.
    EXPECT_EQ(taps, 1);
}

TEST(MenuButtonTest, OneItemPerScreenInjectedOnceAfterTheScreensOwnItems)
{
    auto screen = std::make_shared<ovl::OVLViewController>();
    auto other = std::make_shared<ovl::OVLViewController>();
    auto own = ui::BarButtonItem::withTitle("Own", [] {});
    screen->navigationItem().setRightBarButtonItem(own);
    ovl::injectOVLMenuBarButtonItem(*screen);
    // The second call is deliberate: the list below must still hold the menu item once, after the
    // screen's own.
    ovl::injectOVLMenuBarButtonItem(*screen);
    const auto menu = ovl::ovlMenuBarButtonItem(*screen);
    EXPECT_EQ(screen->navigationItem().rightBarButtonItems(), (std::vector<ui::BarButtonItemRef>{own, menu}));
    // Asking again gives the same item, while another screen gets its own, so the item can be
    // compared by identity.
    EXPECT_EQ(ovl::ovlMenuBarButtonItem(*screen), menu);
    EXPECT_NE(ovl::ovlMenuBarButtonItem(*other), menu);
    EXPECT_EQ(menu->customView->frame().origin, (ui::Point{2, 0}));
}

TEST(MenuButtonTest, TappingItAnchorsTheSlidingContainerToTheLeft)
{
    foundation::ScopedVirtualTime time;
    auto window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    auto sliding = std::make_shared<ui::SlidingViewController>();
    auto screen = std::make_shared<ovl::OVLViewController>();
    // The screen sits inside a navigation controller, so the button's action has to reach the
    // sliding container through it.
    sliding->setTopViewController(ui::NavigationController::withRoot(screen));
    sliding->setUnderRightViewController(std::make_shared<ui::ViewController>());
    // 80 of the 320 points stay visible when the top view is anchored left, so its left edge ends
    // at 80 - 320 = -240.
    sliding->setAnchorLeftPeekAmount(80);
    window->setRootViewController(sliding);
    ovl::injectOVLMenuBarButtonItem(*screen);
    auto button = std::dynamic_pointer_cast<ui::Control>(ovl::ovlMenuBarButtonItem(*screen)->customView);
    ASSERT_TRUE(button);
    button->sendActions(ui::ControlEventTouchUpInside);
    // Lets the slide finish before the position and the frame are read.
    time.advance(1);
    EXPECT_EQ(sliding->topViewPosition(), ui::SlidingViewController::Position::AnchoredLeft);
    EXPECT_EQ(sliding->topViewController()->view()->frame().minX(), -240);
}

}  // namespace
