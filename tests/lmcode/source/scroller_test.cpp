/*
 * Tests a scroller's dragging, gliding, bars and mask, mostly with touches sent through a window.
 * Offsets are zero or negative inside the range: content 300 high in a view 100 high scrolls from
 * 0 down to -200. Each touch helper sends one event and then runs a frame, because the results are
 * read after the scroller has updated. The last group works without a window and hands events to a
 * bar directly, so it has to call the update and the message delivery itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "lmcode/source/event.h"
#include "lmcode/source/geometry_mask.h"
#include "lmcode/source/message_center.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/scroller.h"
#include "lmcode/source/scroller_bar.h"
#include "tests/lmcode/source/draw_fixture.h"
#include "tests/lmcode/source/scene_fixture.h"

namespace {

using lm::UI::Scroller;

// A 100 × 100 scroller at (20, 20) configured as the settings pages do,
// dragged through the window with one finger on a stepped clock.
class ScrollerThroughWindow : public lmtest::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        window->setWindowHandle(&handle);
    }
    // The content's size sets the range, so each test picks its limits here: a height of 400
    // allows offsets down to -300. The content is a probe with bounds of its own, since a plain
    // leaf has none. The closing frame lets the scroller settle before the first touch.
    Scroller* makeScroller(float contentWidth, float contentHeight, bool horizontal = false)
    {
        scroller = add(new Scroller());
        scroller->position = lm::Point(20, 20);
        scroller->setScrollBarPlacement(Scroller::BarsOutside);
        scroller->setContent(new lmtest::Probe("content", lm::Rect(0, 0, contentWidth, contentHeight)));
        scroller->setSize(100, 100)->setScrollBarWidth(5)->setMaskEnabled(true);
        scroller->setVerticalScrollBarVisible(true)->setHorizontalScrollBarVisible(horizontal);
        scroller->enableScrolling(true)->setScrollThumbCornerRadius(3);
        frame();
        return scroller;
    }
    // The default point lies inside the scroller, which covers 20 to 120 on both axes.
    void begin(int x = 60, int y = 60)
    {
        at = lm::Point(float(x), float(y));
        window->touchBegin(x, y, &finger, 1);
        frame();
    }
    void move(float dx, float dy)
    {
        // Moves are relative and add up, and the release uses the same point, so it adds no
        // movement of its own.
        at += lm::Point(dx, dy);
        window->touchMove(int(at.x), int(at.y), &finger, 1);
        frame();
    }
    void end()
    {
        window->touchEnd(int(at.x), int(at.y), &finger, 1);
        frame();
    }
    void cancel()
    {
        window->touchCancel(int(at.x), int(at.y), &finger, 1);
        frame();
    }
    // Frames until the clock advanced by about this much.
    void wait(double seconds)
    {
        // Rounded to whole frames at 60 a second: 0.55 gives 33 frames and 1.1 gives 66.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) frame();
    }

    int handle = 0;
    int finger = 0;
    lm::Point at;
    Scroller* scroller = nullptr;
};

TEST_F(ScrollerThroughWindow, BeyondTheEndTheContentFollowsAtHalfSpeedAndGlidesBack)
{
    makeScroller(100, 300);
    // With false the offset is set at once instead of gliding. It starts 5 short of the end at
    // -200.
    scroller->scrollTo(0, -195, false);
    begin();
    move(0, -10);
    // The full move would reach -205, which is past the end, so half of the move is given back.
    // The next one goes from -200 to -210 and back to -205.
    EXPECT_FLOAT_EQ(scroller->scrollY, -200) << "-205 + 5";
    move(0, -10);
    EXPECT_FLOAT_EQ(scroller->scrollY, -205);
    EXPECT_FLOAT_EQ(scroller->getContent()->position.y, -205);
    end();
    EXPECT_FLOAT_EQ(scroller->scrollY, -205) << "the glide starts in the frame of the release";
    frame();
    EXPECT_GT(scroller->scrollY, -205);
    EXPECT_LT(scroller->scrollY, -200) << "gliding back, not jumping";
    wait(1.0);
    EXPECT_FLOAT_EQ(scroller->scrollY, -200);
    EXPECT_FALSE(scroller->touching);

    scroller->scrollTo(0, -5, false);
    begin();
    move(0, 10);
    EXPECT_FLOAT_EQ(scroller->scrollY, 0) << "above the top too: -5 + 10 - 5";
    move(0, 10);
    EXPECT_FLOAT_EQ(scroller->scrollY, 5);
    end();
    wait(1.1);
    EXPECT_FLOAT_EQ(scroller->scrollY, 0);
}

TEST_F(ScrollerThroughWindow, ACancelledDragStopsWithoutAFlingAndTheNextTouchElsewhereMovesNothing)
{
    makeScroller(100, 300);
    scroller->scrollTo(0, -100, false);
    begin();
    move(0, -10);
    // Released here, a last move of -10 would fling the content by another -80, to -200.
    // Cancelling must leave it at -120.
    move(0, -10);
    EXPECT_FLOAT_EQ(scroller->scrollY, -120);
    cancel();
    EXPECT_FALSE(scroller->touching);
    wait(1.1);
    EXPECT_FLOAT_EQ(scroller->scrollY, -120) << "no fling";

    // Outside the scroller's square, so it must neither drag nor resume the cancelled one.
    begin(200, 160);
    move(0, 20);
    end();
    wait(1.1);
    EXPECT_FLOAT_EQ(scroller->scrollY, -120) << "a touch outside the scroller moves nothing";

    scroller->scrollTo(0, -195, false);
    begin();
    move(0, -10);
    move(0, -10);
    EXPECT_FLOAT_EQ(scroller->scrollY, -205);
    // Cancelling drops the fling but not the return into range.
    cancel();
    wait(1.1);
    EXPECT_FLOAT_EQ(scroller->scrollY, -200) << "beyond the end it glides back";
}

TEST_F(ScrollerThroughWindow, AFlingGoesEightTimesTheLastMoveOverOneSecondEasedOut)
{
    makeScroller(100, 1000);
    scroller->scrollTo(0, -500, false);
    begin();
    // The two moves differ so that the target shows which one counts: 8 · -10 from -513 is -593,
    // while their sum would have given -617.
    move(0, -3);
    move(0, -10);
    EXPECT_FLOAT_EQ(scroller->scrollY, -513);
    window->touchEnd(int(at.x), int(at.y), &finger, 1);
    frame();
    EXPECT_FLOAT_EQ(scroller->scrollYTween.endValue, -593);
    wait(0.5);
    // At half time the ease-out has covered 1 - 0.5² = 0.75 of the 80, which is about -573.
    EXPECT_NEAR(scroller->scrollY, -513 - 80 * 0.75f, 0.5f) << "quadratic ease-out at half time";
    wait(0.55);
    EXPECT_FLOAT_EQ(scroller->scrollY, -593);

    begin();
    move(0, 12);
    end();
    // The drag goes from -593 to -581, and the fling adds 8 · 12.
    EXPECT_FLOAT_EQ(scroller->scrollYTween.endValue, -581 + 96);
    scroller->scrollTo(0, -60, false);
    begin();
    move(0, 10);
    end();
    // From -50 the fling would reach -50 + 80 = 30, above the top.
    EXPECT_FLOAT_EQ(scroller->scrollYTween.endValue, 0) << "limited to the top";
}

TEST_F(ScrollerThroughWindow, BarsShowWhileTouchedAndFadeAfterTheGlide)
{
    makeScroller(100, 400);
    Scroller::ScrollBar* bar = scroller->getVerticalBar();
    EXPECT_TRUE(bar->visible);
    EXPECT_FLOAT_EQ(bar->alpha, 0) << "transparent until touched";
    EXPECT_FALSE(scroller->getHorizontalBar()->visible);
    // Relative to the scroller, whose width is 100.
    EXPECT_FLOAT_EQ(bar->position.x, 100) << "outside, beyond the right edge";

    begin();
    EXPECT_FLOAT_EQ(bar->alpha, 0.9f);
    move(0, -10);
    end();
    wait(1.0);
    EXPECT_FLOAT_EQ(bar->alpha, 0.9f) << "the glide just ended";
    // Counted from the release, this is 1.4 s: the glide takes one second and the delay lasts
    // until 1.5 s. The next wait ends at 1.75 s, in the middle of the fade, and the last at 2.05
    // s, after it.
    wait(0.4);
    EXPECT_FLOAT_EQ(bar->alpha, 0.9f) << "half a second's delay";
    wait(0.35);
    EXPECT_GT(bar->alpha, 0.0f);
    EXPECT_LT(bar->alpha, 0.9f);
    wait(0.3);
    EXPECT_FLOAT_EQ(bar->alpha, 0);

    begin();
    EXPECT_FLOAT_EQ(bar->alpha, 0.9f) << "a new touch stops the fade";
}

TEST_F(ScrollerThroughWindow, TheThumbShowsTheShareAndThePlaceOfTheVisiblePart)
{
    makeScroller(100, 400);
    Scroller::ScrollBar* bar = scroller->getVerticalBar();
    // The view shows 100 of 400, a quarter of the 100-high track. Scrolling by 150 puts the thumb
    // at 150 / 400 · 100 = 37.5.
    EXPECT_FLOAT_EQ(bar->thumb->getHeight(), 25);
    scroller->scrollTo(0, -150, false);
    frame();
    EXPECT_FLOAT_EQ(bar->thumbY, 37.5f);
    EXPECT_FLOAT_EQ(bar->thumb->position.y, 37.5f);
    // Above the top, where the same formula would give -10.
    scroller->scrollTo(0, 40, false);
    frame();
    EXPECT_FLOAT_EQ(bar->thumbY, 0) << "kept within the track";
}

TEST_F(ScrollerThroughWindow, ContentThatFitsOrSidewaysMovesNothing)
{
    makeScroller(100, 100);
    EXPECT_FALSE(scroller->canScrollVertically);
    EXPECT_FALSE(scroller->getVerticalBar()->visible);
    begin();
    move(0, -20);
    end();
    wait(1.1);
    EXPECT_FLOAT_EQ(scroller->scrollY, 0);

    std::unique_ptr<lm::Object> replaced(scroller->getContent());  // the caller's again once replaced
    scroller->setContent(new lmtest::Probe("wide", lm::Rect(0, 0, 400, 400)));
    scroller->setMaskEnabled(true);
    frame();
    begin();
    move(-30, 0);
    move(-30, 5);
    EXPECT_FLOAT_EQ(scroller->scrollX, 0) << "no horizontal scrolling without the horizontal bar";
    // Starting at the top, a move of 5 leaves the range at once, so half is taken back.
    EXPECT_FLOAT_EQ(scroller->scrollY, 5 - 2.5f);
    // Put out of range by hand while the finger is still down. The drag must leave the x offset
    // alone, neither following the move nor pulling it back.
    scroller->scrollTo(50, 0, false);
    move(-30, 0);
    EXPECT_FLOAT_EQ(scroller->scrollX, 50) << "not even out of range";
}

TEST_F(ScrollerThroughWindow, TheMaskClipsTheContentToTheVisibleArea)
{
    auto* content = new lm::RectShape(100, 300, 0);
    content->fillColor = lm::Color::green;
    scroller = add(new Scroller());
    scroller->position = lm::Point(20, 20);
    scroller->setContent(content)->setSize(100, 100)->setMaskEnabled(true);
    // The content now spans window rows -30 to 270, so without the mask both rows sampled outside
    // the scroller would be green.
    scroller->scrollTo(0, -50, false);
    const glview::PixelImage image = frame();
    const glview::Pixel green = lmtest::pixelOf(lm::Color::green);
    EXPECT_TRUE(lmtest::pixelNear(image.at(60, 25), green));
    EXPECT_TRUE(lmtest::pixelNear(image.at(60, 115), green));
    EXPECT_TRUE(lmtest::pixelNear(image.at(60, 125), lmtest::pixelOf(kBackground))) << "below the window";
    EXPECT_TRUE(lmtest::pixelNear(image.at(60, 15), lmtest::pixelOf(kBackground))) << "above the window";
}

class ScrollerBars : public lmtest::SceneTest {};

TEST_F(ScrollerBars, DraggingAThumbScrollsItsAxis)
{
    Scroller scroller;
    scroller.setContent(new lmtest::Probe("content", lm::Rect(0, 0, 400, 400)));
    scroller.setSize(100, 100)->setHorizontalScrollBarVisible(true);
    // The scroller is not in the tree, so its update is called by hand to lay out the bars.
    scroller.update();
    Scroller::ScrollBar& bar = *scroller.getVerticalBar();
    // Each bar is 5 thick, which leaves 100 - 5 for the length.
    EXPECT_FLOAT_EQ(bar.height, 95) << "inside, both bars shown: the vertical one stops short of the corner";
    EXPECT_FLOAT_EQ(bar.position.x, 95);

    lm::Event event;
    event.type = lm::LM_MOUSE_DOWN_INSIDE_EVENT;
    event.globalPosition = lm::Point(98, 10);
    bar.eventHandler(event);
    event.type = lm::LM_MOUSE_DRAG_INSIDE_EVENT;
    event.globalPosition = lm::Point(98, 29);
    bar.eventHandler(event);
    // The thumb moves as far as the pointer did, 29 - 10.
    EXPECT_FLOAT_EQ(bar.thumbY, 19);
    // The bar's change reaches the scroller as a message, so messages are delivered before its
    // offset is read. The thumb at 19 of 95 stands for a fifth of 400, an offset of -80.
    lm::MessageCenter::update();
    EXPECT_FLOAT_EQ(scroller.scrollY, -19.0f / 95 * 400);

    event.globalPosition = lm::Point(98, 200);
    bar.eventHandler(event);
    // The thumb keeps its place rather than stopping at the end of the track.
    EXPECT_FLOAT_EQ(bar.thumbY, 19) << "a move past the end of the bar is refused";
}

}  // namespace
