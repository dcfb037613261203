/*
 * Drives a storyboard through its segues and checks which controllers end up built, pushed,
 * presented or unwound. The fixture registers builders and segues under a name, instantiates the
 * initial scene and makes the resulting navigation controller the root of a window. Tests then
 * walk from list to detail to editor by performing segues on whichever controller is current.
 * Virtual time is advanced after a transition before the next controller is read, so no real
 * waiting is involved.
 */
#include <gtest/gtest.h>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/window.h"

namespace {

// "list" (in a navigation controller) pushes "detail", which presents
// "editor" modally; the editor's exit goes back to the list's "done" action.
struct StoryboardFixture : ::testing::Test {
    foundation::ScopedVirtualTime time;
    ui::WindowRef window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    std::vector<std::string> built;
    std::shared_ptr<ui::NavigationController> nav;

    StoryboardFixture()
    {
        ui::Storyboard::registerStoryboard("Test", [this](ui::Storyboard& s) {
            s.setInitialScene("nav");
            s.addScene("nav", [](ui::Storyboard& sb) -> ui::ViewControllerRef {
                // The root comes from the storyboard too, so "list" is built while "nav" is still
                // being built. The "nav" builder records nothing, which is why `built` starts with
                // "list".
                return ui::NavigationController::withRoot(sb.instantiateViewControllerWithIdentifier("list"));
            });
            for (const char* scene : {"list", "detail", "editor"}) {
                // `scene` is captured by value: it points at a string literal, so it stays valid
                // when the builder runs after the loop has ended.
                s.addScene(scene, [this, scene](ui::Storyboard&) {
                    built.push_back(scene);
                    return std::make_shared<ui::ViewController>();
                });
            }
            s.addCellPrototype("row", [] { return std::make_shared<ui::View>(); });
            s.addPushSegue("list", "showDetail", "detail");
            s.addModalSegue("detail", "edit", "editor");
            s.addUnwindSegue("editor", "done", "unwindToList");
        });
        // The cast yields null if the initial scene is not a navigation controller.
        nav = std::dynamic_pointer_cast<ui::NavigationController>(
            ui::Storyboard::named("Test")->instantiateInitialViewController());
        window->setRootViewController(nav);
    }
    // The registered builders capture this fixture, so the registration must not outlive it. The
    // next test registers the same name again.
    ~StoryboardFixture() override { ui::Storyboard::unregisterStoryboard("Test"); }
};

TEST_F(StoryboardFixture, ScenesAreBuiltByIdentifierAndSeguesRunByTheirSourceScene)
{
    ASSERT_TRUE(nav);
    auto list = nav->topViewController();
    EXPECT_EQ(list->sceneIdentifier(), "list");
    EXPECT_TRUE(list->storyboard()->makeCell("row"));
    EXPECT_EQ(list->storyboard()->makeCell("none"), nullptr);
    EXPECT_EQ(list->storyboard()->instantiateViewControllerWithIdentifier("missing"), nullptr);
    // A segue of another scene is not this scene's.
    EXPECT_FALSE(list->performSegueWithIdentifier("edit"));
    EXPECT_TRUE(list->performSegueWithIdentifier("showDetail"));
    time.advance(1);
    auto detail = nav->topViewController();
    EXPECT_EQ(detail->sceneIdentifier(), "detail");
    EXPECT_TRUE(detail->performSegueWithIdentifier("edit"));
    time.advance(1);
    auto editor = detail->presentedViewController();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->sceneIdentifier(), "editor");
    // Scenes are built when a segue reaches them, once each and in walking order; building one
    // early or twice would change this list.
    EXPECT_EQ(built, (std::vector<std::string>{"list", "detail", "editor"}));
}

TEST_F(StoryboardFixture, AnExitGoesBackToTheControllerWithTheActionAndRunsIt)
{
    auto list = nav->topViewController();
    std::vector<std::string> unwound;
    list->addUnwindAction("unwindToList", [&](ui::StoryboardSegue& segue) {
        unwound.push_back(segue.identifier() + " from " + segue.sourceViewController()->sceneIdentifier());
    });
    list->performSegueWithIdentifier("showDetail");
    time.advance(1);
    nav->topViewController()->performSegueWithIdentifier("edit");
    time.advance(1);
    auto editor = nav->topViewController()->presentedViewController();
    ASSERT_TRUE(editor);
    // The editor is presented over "detail", which sits on top of "list". One unwind therefore has
    // to dismiss the modal and also pop the stack back to a single controller.
    EXPECT_TRUE(editor->performSegueWithIdentifier("done"));
    time.advance(1);
    EXPECT_EQ(unwound, (std::vector<std::string>{"done from editor"}));
    EXPECT_EQ(nav->topViewController(), list);
    EXPECT_EQ(nav->viewControllers().size(), 1U);
    EXPECT_FALSE(editor->view()->window());
    EXPECT_TRUE(list->isVisible());
}

TEST_F(StoryboardFixture, AnExitWithNobodyToTakeItDoesNothing)
{
    auto list = nav->topViewController();
    list->performSegueWithIdentifier("showDetail");
    time.advance(1);
    nav->topViewController()->performSegueWithIdentifier("edit");
    time.advance(1);
    auto editor = nav->topViewController()->presentedViewController();
    // The walk is the same as before, but no controller has registered "unwindToList". The segue
    // reports false and the editor stays on screen.
    EXPECT_FALSE(editor->performSegueWithIdentifier("done"));
    EXPECT_TRUE(editor->isVisible());
}

}  // namespace
