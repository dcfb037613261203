/*
 * Sends touch events straight to a photo browser and checks which picture it settles on, where its
 * strip goes and which dot is white. A drag is a touch down, some moves and a lift; whether it
 * changes the picture depends on the whole distance and on the direction of the last move. The
 * table of swipes covers both conditions and the two ends of the row. A separate test covers a
 * drag that leaves the frame and so ends before the lift.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lmcode/source/event.h"
#include "lmcode/source/oval_shape.h"
#include "lmcode/source/texture.h"
#include "tablet/data/globals.h"
#include "tablet/settings/photo_browser.h"
#include "tests/tablet/core/tablet_scene_fixture.h"

namespace {

using OVL::Settings::PhotoBrowser;

// A browser of three placeholder pictures at the root, full screen.
class PhotoBrowserTest : public TabletSceneTest {
protected:
    void SetUp() override
    {
        TabletSceneTest::SetUp();
        for (int i = 0; i < 3; ++i) textures.push_back(new lm::Texture(nullptr));
        browser = root->addChild(new PhotoBrowser(textures, 1024.0f, 768.0f));
        runDraw();
    }
    void TearDown() override
    {
        // The browser goes before the textures it was built on, which the fixture owns and deletes
        // itself.
        root->removeChild(browser, true);
        for (lm::Texture* texture : textures) delete texture;
        TabletSceneTest::TearDown();
    }
    // An event at a point of the screen (y down), as the window sends it (y up).
    void send(int type, float x, float y)
    {
        lm::Event event;
        event.type = type;
        // Turns y over for a height of 768: a touch at 400 from the top is sent as 368.
        event.globalPosition = lm::Point(x, 768.0f - y, 0.0f);
        browser->eventHandler(event);
    }
    // A drag from x0 through each x in turn, then lifted.
    void drag(float x0, const std::vector<float>& xs)
    {
        send(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, x0, 400.0f);
        for (float x : xs) send(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, x, 400.0f);
        // The lift comes where the last move ended, or at the start if there were no moves.
        send(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, xs.empty() ? x0 : xs.back(), 400.0f);
    }
    bool dotIsWhite(int index) const { return browser->dots[std::size_t(index)]->fillColor == OVL::white; }

    std::vector<lm::Texture*> textures;
    PhotoBrowser* browser = nullptr;
};

struct SwipeCase {
    const char* name;
    int startIndex;
    std::vector<float> moves;  // touch positions after a touch down at x 500
    // The picture expected after the lift, counted from 0.
    int index;
};

class PhotoBrowserSwipeTest : public PhotoBrowserTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(PhotoBrowserSwipeTest, MovesOnOnlyPastFiftyPointsWithTheLastMoveTheSameWay)
{
    // Reaches the start picture by real swipes of 100 points to the left. The second after each
    // lets the strip settle before the next drag begins.
    for (int i = 0; i < GetParam().startIndex; ++i) {
        drag(500.0f, {400.0f});
        after(1.0);
    }
    ASSERT_EQ(browser->currentIndex, GetParam().startIndex);
    drag(500.0f, GetParam().moves);
    EXPECT_EQ(browser->currentIndex, GetParam().index);
    // Pictures lie one screen width apart, so picture 2 has its target at -2048.
    EXPECT_FLOAT_EQ(browser->target.x, -1024.0f * float(GetParam().index));
    EXPECT_FALSE(browser->dragging);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dotIsWhite(i), i == GetParam().index) << "dot " << i;
    after(1.0);
    EXPECT_NEAR(browser->strip->position.x, browser->target.x, 0.5f) << "settled after 1 s";
}

// The lift is compared with the touch down at 500. Ending at 440 is 60 to the left and moves on,
// while 450 is exactly 50 and does not. Moves to 420 and then 430 end 70 to the left, but the last
// one went right, so the strip springs back. At either end of the row there is no picture to move
// to, however long the swipe.
INSTANTIATE_TEST_SUITE_P(
    Swipes, PhotoBrowserSwipeTest,
    ::testing::Values(SwipeCase{"LeftPastFiftyMovesOn", 0, {470.0f, 440.0f}, 1},
                      SwipeCase{"LeftByFiftySpringsBack", 0, {475.0f, 450.0f}, 0},
                      SwipeCase{"LeftPastFiftyButLastMoveRightSpringsBack", 0, {420.0f, 430.0f}, 0},
                      SwipeCase{"RightPastFiftyGoesBack", 1, {530.0f, 560.0f}, 0},
                      SwipeCase{"RightOnTheFirstSpringsBack", 0, {560.0f, 600.0f}, 0},
                      SwipeCase{"LeftOnTheLastSpringsBack", 2, {420.0f, 380.0f}, 2}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PhotoBrowserTest, TheFirstDotIsWhiteAndADragOffTheFrameSnapsBeforeTheLift)
{
    EXPECT_TRUE(dotIsWhite(0));
    EXPECT_FALSE(dotIsWhite(1));
    send(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, 500.0f, 400.0f);
    send(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, 400.0f, 400.0f);
    EXPECT_TRUE(browser->dragging);
    // Outside the left edge the drag ends as if lifted. It is 510 points left of the start with
    // the last move to the left, so picture 1 follows.
    send(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, -10.0f, 400.0f);
    EXPECT_FALSE(browser->dragging);
    EXPECT_EQ(browser->currentIndex, 1);
    // No update runs between here and the check, so only the extra move could shift the strip.
    const float x = browser->strip->position.x;
    send(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, -200.0f, 400.0f);
    EXPECT_FLOAT_EQ(browser->strip->position.x, x) << "moves after the snap are ignored";
}

}  // namespace
