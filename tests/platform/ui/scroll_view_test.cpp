/*
 * Plays scripted touches on a scroll view filling a window and checks the offsets it passes
 * through and where it rests, for paging, bouncing, programmatic scrolling and the scroll
 * indicators. Virtual time carries the animations to their end. Offsets grow as the finger moves
 * up or left, so dragging down at the top asks for a negative one.
 */
#include <gtest/gtest.h>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/touch_script.h"
#include "platform/ui/window.h"

namespace {

struct ScrollFixture : ::testing::Test {
    foundation::ScopedVirtualTime time;
    ui::WindowRef window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    std::shared_ptr<ui::ScrollView> scroll = ui::View::make<ui::ScrollView>(window->bounds());

    ScrollFixture() { window->addSubview(scroll); }
};

TEST_F(ScrollFixture, PagingMovesOnePageInTheDirectionOfAFlickAndSettlesBackOnASlowDrag)
{
    scroll->pagingEnabled = true;
    scroll->setContentSize({320 * 5, 568});
    // The finger travels 80 points, a quarter of a page, so distance alone would not turn it; the
    // speed of 800 points a second does.
    ui::TouchScript().drag(0, {250, 300}, {170, 300}, 0.1).play(*window, 1);
    EXPECT_EQ(scroll->contentOffset().x, 320);
    // A slow short drag back to the left edge stays on the page.
    ui::TouchScript().drag(0, {100, 300}, {140, 300}, 1.0, 40).play(*window, 1);
    // At 40 points a second this is no flick, and 40 points back from 320 is still far nearer to
    // the second page than to the first.
    EXPECT_EQ(scroll->contentOffset().x, 320);
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(ScrollFixture, DraggingPastTheEdgeBouncesBackAndWithoutBouncingStopsAtIt)
{
    scroll->setContentSize({320, 2000});
    std::vector<double> offsets;
    scroll->delegate.didScroll = [&](ui::ScrollView& s) { offsets.push_back(s.contentOffset().y); };
    // The finger rests from 0.2 to 0.8 seconds before lifting, so the release carries no speed and
    // the return to 0 comes from the bounce alone.
    ui::TouchScript().down(0, {160, 100}).move(0.1, {160, 200}).move(0.2, {160, 300}).up(0.8, {160, 300}).play(*window, 1);
    ASSERT_FALSE(offsets.empty());
    EXPECT_LT(*std::min_element(offsets.begin(), offsets.end()), -50);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    // Cleared so that the negative offsets of the bounce do not count against the second gesture.
    offsets.clear();
    // Without bouncing, a drag that scrolls down and then pulls past the top stops at the top.
    scroll->bounces = false;
    // The content first scrolls down by as much as 100 points, then the finger goes 200 points
    // past its starting place. The lowest offset must be exactly 0, not just the final one, so no
    // overshoot is shown on the way.
    ui::TouchScript().down(0, {160, 300}).move(0.1, {160, 200}).move(0.2, {160, 500}).up(0.8, {160, 500}).play(*window, 1);
    ASSERT_FALSE(offsets.empty());
    EXPECT_GT(*std::max_element(offsets.begin(), offsets.end()), 50);
    EXPECT_EQ(*std::min_element(offsets.begin(), offsets.end()), 0);
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(ScrollFixture, ScrollingARectIntoViewMovesTheLeastAndAnimatesWithItsOwnEndCall)
{
    scroll->setContentSize({320, 2000});
    scroll->setContentInset({0, 0, 50, 0});
    bool ended = false;
    scroll->delegate.didEndScrollingAnimation = [&](ui::ScrollView&) { ended = true; };
    scroll->scrollRectToVisible(ui::Rect::make(0, 600, 320, 100), true);
    // An animated scroll reports its end later, never from within the call.
    EXPECT_FALSE(ended);
    time.advance(ui::ScrollView::kAnimationDuration + 0.05);
    EXPECT_TRUE(ended);
    // The rect's bottom meets the visible area's bottom, above the inset.
    EXPECT_EQ(scroll->contentOffset().y, 700 - (568 - 50));
    // The visible area now starts at 182, so this rectangle lies above it and its top edge sets
    // the offset. Without animation the new offset holds at once, with no time advanced.
    scroll->scrollRectToVisible(ui::Rect::make(0, 10, 320, 20), false);
    EXPECT_EQ(scroll->contentOffset().y, 10);
    EXPECT_EQ(scroll->maximumContentOffset().y, 2000 + 50 - 568);
}

}  // namespace

namespace {

TEST_F(ScrollFixture, IndicatorsShowWhileTheContentMovesInProportionAndFadeOnceItRests)
{
    scroll->setContentSize({320, 568 * 4});
    EXPECT_FALSE(scroll->verticalScrollIndicator()) << "nothing moved yet";
    // The script has no lift, so the finger is still down and the bar can be examined before it
    // starts to fade.
    ui::TouchScript().down(0, {160, 400}).move(0.1, {160, 300}).move(0.2, {160, 200}).play(*window, 0.3);
    const auto& indicator = scroll->verticalScrollIndicator();
    ASSERT_TRUE(indicator);
    EXPECT_FALSE(indicator->isHidden());
    EXPECT_EQ(indicator->alpha(), 1);
    EXPECT_EQ(indicator->superview(), scroll);
    // A quarter of the content is shown: the bar is a quarter of the track, placed by the offset.
    const ui::Rect visible = scroll->bounds();
    // The track leaves 2 points free at each end: 568 - 4 = 564, which makes the bar 141 points
    // high.
    const double track = 568 - 4;
    EXPECT_NEAR(indicator->frame().height(), track / 4, 0.5);
    // The bar's frame is in content coordinates, which scroll, so the visible top is subtracted
    // first. The remaining 423 points of track stand for the 1704 points of possible offset.
    EXPECT_NEAR(indicator->frame().minY() - visible.minY() - 2, (track - track / 4) * scroll->contentOffset().y / (568 * 3), 0.5);
    EXPECT_NEAR(indicator->frame().maxX(), 318, 0.01);
    EXPECT_TRUE(!scroll->horizontalScrollIndicator() || scroll->horizontalScrollIndicator()->isHidden())
        << "content as wide as the view has no horizontal bar";
    ui::TouchScript().up(0, {160, 200}).play(*window, 0.05);
    time.advance(3.5);
    EXPECT_EQ(indicator->alpha(), 0) << "the bar fades once the content rests";

    // Turned off, it never shows.
    scroll->showsVerticalScrollIndicator = false;
    // Flashing asks for the bars outright, yet the switch must win.
    scroll->flashScrollIndicators();
    EXPECT_TRUE(indicator->isHidden());
}

}  // namespace
