/*
 * Slides a top screen aside to reveal a menu, by call and by pan, and checks positions,
 * completions and the menu's appearance calls. Recording controllers and two notification
 * observers write to one shared journal, so a single list shows the order across all of them.
 * Virtual time lets a slide be stopped midway or run to its end. The last test reverses slides in
 * flight, where the menu must end in the state asked for last.
 */
#include <gtest/gtest.h>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/sliding_view_controller.h"
#include "platform/ui/touch_script.h"
#include "platform/ui/window.h"
#include "tests/platform/ui/lifecycle_recorder.h"

namespace {

using Journal = std::vector<std::string>;

// A shown container with a top screen and a 240-point menu under the right side.
struct SlidingFixture : ::testing::Test {
    foundation::ScopedVirtualTime time;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    ui::WindowRef window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    std::shared_ptr<ui::SlidingViewController> sliding = std::make_shared<ui::SlidingViewController>();
    std::shared_ptr<uitest::RecordingController> top = std::make_shared<uitest::RecordingController>("top", journal);
    std::shared_ptr<uitest::RecordingController> menu = std::make_shared<uitest::RecordingController>("menu", journal);
    foundation::NotificationToken appear = foundation::NotificationCenter::defaultCenter().addObserver(
        ui::SlidingViewController::kUnderRightWillAppearNotification, nullptr,
        [this](const foundation::Notification& n) {
            EXPECT_EQ(n.object, sliding);
            journal->push_back("will appear notification");
        });
    foundation::NotificationToken disappear = foundation::NotificationCenter::defaultCenter().addObserver(
        ui::SlidingViewController::kUnderRightWillDisappearNotification, nullptr,
        [this](const foundation::Notification&) { journal->push_back("will disappear notification"); });

    // Both screens are set before the container becomes the window's root, and the journal is
    // emptied last, so whatever is recorded while the container is first shown does not reach the
    // tests. A peek of 80 points leaves 320 - 80 = 240 to reveal.
    SlidingFixture()
    {
        sliding->setTopViewController(top);
        sliding->setUnderRightViewController(menu);
        sliding->setAnchorLeftPeekAmount(80);
        sliding->underRightWidthFixedToReveal = true;
        window->setRootViewController(sliding);
        journal->clear();
    }
};

TEST_F(SlidingFixture, AnchoringAndResettingSlideTheTopViewAndRunTheCompletionAfterwards)
{
    EXPECT_EQ(sliding->anchorLeftRevealAmount(), 240);
    bool anchored = false;
    sliding->anchorTopViewToLeft(true, [&] {
        anchored = true;
        journal->push_back("anchored");
    });
    // The completion waits for the slide, so it must not have run before time is advanced.
    EXPECT_FALSE(anchored);
    time.advance(ui::SlidingViewController::kAnimationDuration + 0.05);
    EXPECT_TRUE(anchored);
    EXPECT_EQ(top->view()->frame().minX(), -240);
    // The menu is as wide as the revealed part and stands at its right, from 80 to 320, the space
    // the top view has left.
    EXPECT_EQ(menu->view()->frame(), ui::Rect::make(80, 0, 240, 568));
    bool reset = false;
    sliding->resetTopView(true, [&] {
        reset = true;
        journal->push_back("reset");
    });
    time.advance(ui::SlidingViewController::kAnimationDuration + 0.05);
    EXPECT_TRUE(reset);
    EXPECT_EQ(top->view()->frame().minX(), 0);
    EXPECT_EQ(sliding->topViewPosition(), ui::SlidingViewController::Position::Centered);
    // Each completion comes after the menu's final appearance call, so code run from it finds the
    // menu already settled. The notification comes before the menu's own calls in both directions.
    EXPECT_EQ(*journal, (Journal{"will appear notification", "menu willAppear", "menu didAppear",
                                 "anchored", "will disappear notification", "menu willDisappear", "menu didDisappear",
                                 "reset"}));
}

TEST_F(SlidingFixture, ThePanDragsTheTopViewAndSettlesOnTheNearerEnd)
{
    window->layoutIfNeeded();
    // The container offers the recogniser but the test attaches it; the drags below need it on the
    // top view.
    top->view()->addGestureRecognizer(sliding->panGesture());
    // Dragging 200 points left passes the halfway mark of 120, so the view goes on to -240 rather
    // than back to 0.
    ui::TouchScript().drag(0, {300, 300}, {100, 300}, 0.5, 20).play(*window, 1);
    EXPECT_EQ(sliding->topViewPosition(), ui::SlidingViewController::Position::AnchoredLeft);
    EXPECT_EQ(top->view()->frame().minX(), -240);
    EXPECT_EQ(journal->front(), "will appear notification");
    // A short slow drag back is not enough; a longer one resets.
    ui::TouchScript().drag(0, {60, 300}, {90, 300}, 0.5, 20).play(*window, 1);
    // From -240 a drag of 30 points reaches about -210, still nearer to the anchored end.
    EXPECT_EQ(sliding->topViewPosition(), ui::SlidingViewController::Position::AnchoredLeft);
    // This drag starts on the 80-point strip of the top view still visible at the left. Moving 190
    // points brings the view to about -50, nearer to the centre.
    ui::TouchScript().drag(0, {60, 300}, {250, 300}, 0.5, 20).play(*window, 1);
    EXPECT_EQ(sliding->topViewPosition(), ui::SlidingViewController::Position::Centered);
    EXPECT_EQ(top->view()->frame().minX(), 0);
}

TEST_F(SlidingFixture, OpeningAndClosingByPanRunTheMenusAppearanceCalls)
{
    window->layoutIfNeeded();
    top->view()->addGestureRecognizer(sliding->panGesture());
    EXPECT_FALSE(menu->view()->window()) << "a closed menu is not in the window";
    ui::TouchScript().drag(0, {300, 300}, {100, 300}, 0.5, 20).play(*window, 1);
    // A pan must produce the same sequence as anchoring by call, with each entry once, however
    // many moves the drag has.
    EXPECT_EQ(*journal, (Journal{"will appear notification", "menu willAppear", "menu didAppear"}));
    EXPECT_EQ(menu->appearanceState(), ui::AppearanceState::Appeared);
    EXPECT_TRUE(menu->view()->window());
    journal->clear();
    // A drag that settles where it started changes nothing.
    ui::TouchScript().drag(0, {60, 300}, {90, 300}, 0.5, 20).play(*window, 1);
    // The menu was never going to leave, so neither a notification nor an appearance call may be
    // sent, even though the top view moved and came back.
    EXPECT_TRUE(journal->empty());
    ui::TouchScript().drag(0, {60, 300}, {250, 300}, 0.5, 20).play(*window, 1);
    EXPECT_EQ(*journal, (Journal{"will disappear notification", "menu willDisappear", "menu didDisappear"}));
    EXPECT_EQ(menu->appearanceState(), ui::AppearanceState::Disappeared);
    // The menu's view leaves the window once it is covered again, which matches its state before
    // the first drag.
    EXPECT_FALSE(menu->view()->window());
}

TEST_F(SlidingFixture, AnInterruptedSlideEndsWithTheStateOfTheLatestOne)
{
    using State = ui::AppearanceState;
    // Short enough to fall inside the slide; the settling time below reaches past the end of the
    // one that replaces it.
    const double interrupt = 0.05;
    const double settle = ui::SlidingViewController::kAnimationDuration + 0.05;
    // Anchor, then reset before the slide ends: the menu disappears and leaves the window.
    int completions = 0;
    sliding->anchorTopViewToLeft(true, [&] { ++completions; });
    time.advance(interrupt);
    sliding->resetTopView(true, [&] { ++completions; });
    time.advance(settle);
    // The interrupted slide's completion runs too, so a caller waiting for it is not left hanging.
    EXPECT_EQ(completions, 2);
    // There is no "menu didAppear": the first slide never finished, so the menu goes from
    // appearing straight to disappearing.
    EXPECT_EQ(*journal, (Journal{"will appear notification", "menu willAppear", "will disappear notification",
                                 "menu willDisappear", "menu didDisappear"}));
    EXPECT_EQ(menu->appearanceState(), State::Disappeared);
    EXPECT_FALSE(menu->view()->window());
    EXPECT_EQ(top->view()->frame().minX(), 0);
    journal->clear();

    // Anchored, reset, then anchored again mid-slide: the menu ends appeared, under the top view.
    sliding->anchorTopViewToLeft(false);
    // Anchoring without animation is just the starting point here, so its entries are dropped.
    journal->clear();
    sliding->resetTopView(true);
    time.advance(interrupt);
    sliding->anchorTopViewToLeft(true);
    time.advance(settle);
    // The reverse case: the menu was disappearing when it was called back, so "menu didDisappear"
    // must be absent and a new appearance must be completed. A late ending of the cancelled reset
    // would add that entry or remove the view.
    EXPECT_EQ(*journal, (Journal{"will disappear notification", "menu willDisappear", "will appear notification",
                                 "menu willAppear", "menu didAppear"}));
    EXPECT_EQ(menu->appearanceState(), State::Appeared);
    ASSERT_TRUE(menu->view()->window());
    const auto& subviews = sliding->view()->subviews();
    // Subviews are ordered from back to front, so the first lies lowest. Had the menu been put
    // back on top, it would cover the top view during the slide.
    EXPECT_EQ(subviews.front(), menu->view()) << "the menu lies under the top view";
    EXPECT_EQ(top->view()->frame().minX(), -240);
}

}  // namespace
