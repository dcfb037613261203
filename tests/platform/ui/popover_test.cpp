/*
 * Presents a popover from two anchors, one at the window's bottom right and one with free space
 * below, and checks where the panel lands, which lifecycle calls its content controller gets and
 * when the dismissal callback runs. The controller writes its calls to a journal shared with the
 * fixture, so a test can compare their order or clear them between steps. Fades run on virtual
 * time, which the tests advance by hand.
 */
#include <gtest/gtest.h>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/popover_controller.h"
#include "platform/ui/touch_script.h"
#include "platform/ui/window.h"
#include "tests/platform/ui/lifecycle_recorder.h"

namespace {

using Journal = std::vector<std::string>;

// A tablet window with a cast button near the right edge of its bottom bar.
struct PopoverFixture : ::testing::Test {
    foundation::ScopedVirtualTime time;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    ui::WindowRef window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 1024, 768));
    ui::ViewRef bar = ui::View::make(ui::Rect::make(0, 700, 1024, 68));
    std::shared_ptr<uitest::RecordingController> list = std::make_shared<uitest::RecordingController>("receivers", journal);
    std::shared_ptr<ui::PopoverController> popover = std::make_shared<ui::PopoverController>(list);
    int dismissals = 0;

    PopoverFixture()
    {
        window->addSubview(bar);
        popover->popoverContentSize = {320, 210};
        popover->didDismissPopover = [this](ui::PopoverController&) { ++dismissals; };
    }
};

TEST_F(PopoverFixture, APopoverStandsByItsAnchorInsideTheWindowAndATapOutsideDismissesIt)
{
    // The cast button at the bar's right end: no room below, so the panel stands above, kept inside the window.
    popover->presentPopoverFromRect(ui::Rect::make(980, 10, 40, 40), *bar, ui::PopoverArrowDirectionAny, false);
    ASSERT_TRUE(popover->isPopoverVisible());
    const ui::Rect panel = popover->panelView()->frame();
    // The anchor's top is 700 + 10 = 710 in the window, which the panel's bottom must meet. Below
    // the anchor only 768 - 750 = 18 points are left for a panel 210 high. Centred on x = 1000 the
    // panel would reach 1160, so its right edge is held at the margin instead.
    EXPECT_EQ(panel.size, (ui::Size{320, 210}));
    EXPECT_EQ(panel.maxY(), 710);
    EXPECT_EQ(panel.maxX(), 1024 - ui::PopoverController::kMargin);
    EXPECT_EQ(list->view()->bounds().size, (ui::Size{320, 210}));
    EXPECT_EQ(*journal, (Journal{"receivers load", "receivers willAppear", "receivers didAppear"}));
    journal->clear();

    // A tap inside the panel keeps it; one outside dismisses it and tells the delegate.
    ui::TouchScript().tap(0, {panel.midX(), panel.midY()}).play(*window, 0.5);
    EXPECT_TRUE(popover->isPopoverVisible());
    ui::TouchScript().tap(0, {100, 100}).play(*window, 0.5);
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(*journal, (Journal{"receivers willDisappear", "receivers didDisappear"}));
    EXPECT_FALSE(list->view()->window());
}

TEST_F(PopoverFixture, BelowAnAnchorWithRoomTheFadeAndACodeDismissalLeaveNoTrace)
{
    popover->presentPopoverFromRect(ui::Rect::make(400, 100, 40, 40), *window, ui::PopoverArrowDirectionAny, true);
    // The panel hangs from the anchor's bottom, 100 + 40 = 140, centred on 400 + 20 = 420.
    EXPECT_EQ(popover->panelView()->frame().minY(), 140);
    EXPECT_EQ(popover->panelView()->frame().midX(), 420);
    time.advance(ui::PopoverController::kFadeDuration + 0.05);
    popover->dismissPopoverAnimated(true);
    time.advance(ui::PopoverController::kFadeDuration + 0.05);
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_EQ(dismissals, 0) << "dismissing in code does not call the delegate";
    // The bar is the one subview left, so the popover has taken its own views out again.
    EXPECT_EQ(window->subviews().size(), 1u);
    EXPECT_EQ(journal->back(), "receivers didDisappear");
}

}  // namespace
