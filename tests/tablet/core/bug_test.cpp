/*
 * Checks the logo in two settings: as the home button of a whole main view, and alone under the
 * test root as an object that fades on messages. The touch tests start from a view with history 2,
 * 3 and judge the result by whether that history shrinks to 2. The tap flag is global and no App
 * runs here to maintain it, so the tests set it themselves. The fade tests broadcast show and hide
 * messages and step the clock through the half-second animation.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lmcode/source/event.h"
#include "tests/tablet/core/main_view_fixture.h"
#include "tablet/core/touch_flags.h"

namespace {

using History = std::vector<int>;

// Touches on the logo of a main view that shows Find a Show (the logo enabled).
class LogoTouch : public MainViewTest {
protected:
    void SetUp() override
    {
        MainViewTest::SetUp();
        // Scene 3 is shown on top of scene 2, which gives the history 2, 3 that the tests start
        // from. The frame runs before the logo's rectangle is read, and touches are then aimed at
        // its centre.
        step("show 3");
        frame();
        const lm::Rect logo = view->bug->getFrame();
        x = logo.x + logo.width * 0.5f;
        y = logo.y + logo.height * 0.5f;
        OVL::touchIsTap = true;
    }
    void TearDown() override
    {
        // The flag outlives the fixture, so it is cleared for the tests that run next.
        OVL::touchIsTap = false;
        MainViewTest::TearDown();
    }
    void touch(int type, float dx = 0.0f)
    {
        queueInput(type, x + dx, y);
        frame();
    }
    // The pressed picture is attached to the logo only while it glows, so its parent is the test.
    bool glowing() const { return view->bug->pressedImage->getParent() == view->bug; }

    float x = 0.0f;
    float y = 0.0f;
};

TEST_F(LogoTouch, ATapGlowsWhileDownAndThenGoesHome)
{
    touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
    EXPECT_TRUE(glowing());
    touch(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT);
    EXPECT_FALSE(glowing());
    EXPECT_EQ(view->history, History({2, 3})) << "the released message arrives on the next frame";
    // One frame delivers the released message that the touch left behind; the second leaves room
    // for what the view does in response.
    frame();
    frame();
    EXPECT_EQ(view->history, History({2}));
    EXPECT_FALSE(view->bug->enabled);
}

TEST_F(LogoTouch, ADisabledLogoNeitherGlowsNorSends)
{
    view->bug->disable();
    touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
    EXPECT_FALSE(glowing());
    touch(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT);
    frame();
    frame();
    EXPECT_EQ(view->history, History({2, 3}));
}

TEST_F(LogoTouch, ACancelledTouchLeavesNoPressForTheNextOne)
{
    touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
    ASSERT_TRUE(glowing());
    touch(lm::LM_TOUCH_CANCELLED_EVENT);
    EXPECT_FALSE(glowing());
    // Queued directly because the touch helper adds its offset to the logo's centre, and this
    // touch must land away from the logo.
    queueInput(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT, 500, 400);
    frame();
    queueInput(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, 500, 400);
    frame();
    frame();
    frame();
    EXPECT_EQ(view->history, History({2, 3})) << "a touch elsewhere does not take the viewer home";
}

// The move is a horizontal distance in points from the logo's centre, and the name becomes the
// last part of the test's name.
struct DragCase {
    const char* name;
    float move;
    bool goesHome;
};

class LogoDrag : public LogoTouch, public ::testing::WithParamInterface<DragCase> {};

TEST_P(LogoDrag, OnlyATapGoesHome)
{
    touch(lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
    // Stands in for the App's own rule, with the same limit: 10 points is still a tap, 11 is not.
    // It is set before the move and the release are sent, because the flag must already be right
    // when the logo handles the release.
    OVL::touchIsTap = GetParam().move <= 10.0f;
    touch(lm::LM_TOUCH_MOVED_EVERYWHERE_EVENT, GetParam().move);
    touch(lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT, GetParam().move);
    frame();
    frame();
    EXPECT_EQ(view->history, GetParam().goesHome ? History({2}) : History({2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Moves, LogoDrag,
                         ::testing::Values(DragCase{"TenPoints", 10.0f, true}, DragCase{"ElevenPoints", 11.0f, false}),
                         [](const auto& test) { return std::string(test.param.name); });

class LogoFade : public TabletSceneTest {
protected:
    void SetUp() override
    {
        TabletSceneTest::SetUp();
        bug = root->addChild(new OVL::Bug());
    }
    // With withAnimate false the key is left out altogether, which is a different case from
    // sending it as false. The update afterwards lets the logo act on the message before the test
    // looks at it.
    void send(const std::string& message, bool withAnimate, bool animate = false)
    {
        lm::Dictionary dictionary;
        if (withAnimate) dictionary.set("bAnimate", animate);
        lm::MessageCenter::broadcastMessage(message, nullptr, dictionary);
        runUpdate();
    }
    OVL::Bug* bug = nullptr;
};

TEST_F(LogoFade, AHideWithoutAnimationIsImmediate)
{
    send(OVL::bugHideMessage, false);
    EXPECT_FALSE(bug->visible);
    // The immediate hide works through visibility alone and leaves the alpha at 1.
    EXPECT_FLOAT_EQ(bug->alpha, 1.0f);
}

TEST_F(LogoFade, AnAnimatedShowFadesInOverHalfASecond)
{
    send(OVL::bugHideMessage, false);
    send(OVL::bugShowMessage, true, true);
    EXPECT_TRUE(bug->visible);
    EXPECT_FLOAT_EQ(bug->alpha, 0.0f);
    after(0.25);
    // The fade eases out quadratically: at half of its time it has reached 1 - 0.5 * 0.5 = 0.75.
    // The hide below runs the same curve downwards and is at 0.25 at that point.
    EXPECT_NEAR(bug->alpha, 0.75f, 1e-4);
    after(0.25);
    EXPECT_FLOAT_EQ(bug->alpha, 1.0f);
}

TEST_F(LogoFade, AnAnimatedHideEndsInvisible)
{
    send(OVL::bugHideMessage, true, true);
    after(0.25);
    EXPECT_TRUE(bug->visible) << "still fading";
    EXPECT_NEAR(bug->alpha, 0.25f, 1e-4);
    // This makes 0.55 seconds in all, just past the half second, and only then is the logo made
    // invisible.
    after(0.3);
    EXPECT_FALSE(bug->visible);
}

TEST_F(LogoFade, AShowWithoutAnimationAfterAFadedHideStaysTransparent)
{
    send(OVL::bugHideMessage, true, true);
    after(0.6);
    send(OVL::bugShowMessage, true, false);
    EXPECT_TRUE(bug->visible);
    // The faded hide left the alpha at 0, and an immediate show changes visibility without
    // touching it. Only an animated show brings the alpha back.
    EXPECT_FLOAT_EQ(bug->alpha, 0.0f);
}

TEST_F(LogoFade, AShowCancelsAHideStillFading)
{
    for (const bool animatedShow : {true, false}) {
        SCOPED_TRACE(animatedShow ? "animated show" : "immediate show");
        send(OVL::bugShowMessage, false);
        // Set by hand because the immediate show above does not restore the alpha, and each round
        // should start from a fully drawn logo.
        bug->alpha = 1.0f;
        send(OVL::bugHideMessage, true, true);
        after(0.1);
        send(OVL::bugShowMessage, true, animatedShow);
        // The show comes 0.1 seconds into the hide, so this runs to 0.7 seconds, past the point at
        // 0.5 where the hide would have made the logo invisible.
        after(0.6);
        EXPECT_TRUE(bug->visible) << "the hide's end does not hide the logo that was shown meanwhile";
    }
}

}  // namespace
