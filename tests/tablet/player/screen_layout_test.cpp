/*
 * Checks the player's layout rules as plain functions of mode, picture size and playback
 * conditions, with no player or window involved. The expected numbers are points on a 1024 × 768
 * screen.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tablet/player/screen_layout.h"

namespace {

using OVL::ScreenMode;

// The tolerance of 0.05 covers expected values rounded to one decimal, such as 1820.4 for 1820.44.
// A missing rectangle ends only this helper, before it is dereferenced; the calling test goes on.
void expectRect(const std::optional<ui::Rect>& rect, double x, double y, double w, double h, const char* what)
{
    ASSERT_TRUE(rect.has_value()) << what;
    EXPECT_NEAR(rect->minX(), x, 0.05) << what;
    EXPECT_NEAR(rect->minY(), y, 0.05) << what;
    EXPECT_NEAR(rect->width(), w, 0.05) << what;
    EXPECT_NEAR(rect->height(), h, 0.05) << what;
}

TEST(ScreenLayout, VideoFramesOfTheThreeModes)
{
    expectRect(OVL::videoFrame(ScreenMode::Basic, {1280, 720}), 0, 0, 1024, 568, "basic");
    expectRect(OVL::videoFrame(ScreenMode::Basic, {0, 0}), 0, 0, 1024, 568, "basic, no picture yet");
    expectRect(OVL::videoFrame(ScreenMode::HalfScreen, {1280, 720}), 0, 90, 1024, 568, "half screen");
    // The full screen width is 1024 times the picture's aspect ratio, centred on the screen: 1024
    // × 16 / 9 = 1820.4, and (1024 − 1820.4) / 2 = −398.2. Basic and half screen keep 1024 × 568,
    // so Basic needs no picture size.
    expectRect(OVL::videoFrame(ScreenMode::FullScreen, {1280, 720}), -398.2, 0, 1820.4, 768, "full screen 16:9");
    expectRect(OVL::videoFrame(ScreenMode::FullScreen, {640, 480}), -170.7, 0, 1365.3, 768, "full screen 4:3");
}

TEST(ScreenLayout, AFullScreenVideoWithoutANaturalSizeKeepsItsFrame)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each side has to be checked by itself, as either one can be zero, negative or NaN. NaN
    // compares false with everything, so a test for "zero or less" alone would let it through.
    for (ui::Size size : std::vector<ui::Size>{{0, 0}, {1280, 0}, {0, 720}, {-16, 9}, {nan, 720}, {1280, nan}})
        EXPECT_EQ(OVL::videoFrame(ScreenMode::FullScreen, size), std::nullopt) << size.width << " x " << size.height;
}

TEST(ScreenLayout, ModesRefusedByExternalPlaybackPresentedScreensAndPictureInPicture)
{
    struct Case {
        ScreenMode mode;
        OVL::ModeConditions conditions;
        bool allowed;
    };
    // Basic is allowed even with all three conditions set. Half screen is refused by any one of
    // them, while full screen bears each alone and is refused once the third joins either of the
    // other two.
    for (const Case& c : std::vector<Case>{{ScreenMode::Basic, {true, true, true}, true},
                                           {ScreenMode::HalfScreen, {}, true},
                                           {ScreenMode::HalfScreen, {true, false, false}, false},
                                           {ScreenMode::HalfScreen, {false, true, false}, false},
                                           {ScreenMode::HalfScreen, {false, false, true}, false},
                                           {ScreenMode::FullScreen, {true, false, false}, true},
                                           {ScreenMode::FullScreen, {false, true, false}, true},
                                           {ScreenMode::FullScreen, {false, false, true}, true},
                                           {ScreenMode::FullScreen, {true, false, true}, false},
                                           {ScreenMode::FullScreen, {false, true, true}, false}})
        EXPECT_EQ(OVL::screenModeAllowed(c.mode, c.conditions), c.allowed)
            << int(c.mode) << " " << c.conditions.externalPlayback << c.conditions.viewControllerPresented
            << c.conditions.pictureInPicture;
}

TEST(ScreenLayout, ArrowsSitBesideTheVideoAndTheChromeFollowsTheMode)
{
    // The arrows keep 28 points from the screen's sides and are centred on the video's height:
    // next x is 1024 − 28 − 40 = 956, and y is 90 + 568 / 2 − 60 / 2 = 344.
    OVL::ArrowOrigins arrows = OVL::arrowOrigins(ui::Rect::make(0, 90, 1024, 568), {40, 60});
    EXPECT_EQ(arrows.next, (ui::Point{956, 344}));
    EXPECT_EQ(arrows.previous, (ui::Point{28, 344}));

    struct Case {
        ScreenMode mode;
        double bar, back, home;
        ui::Point prompt;
    };
    // The modes strip the chrome in steps: half screen hides the bar, the details and the back and
    // cast buttons but keeps home, which goes only in full screen.
    for (const Case& c : std::vector<Case>{{ScreenMode::Basic, 1, 1, 1, {512, 269}},
                                           {ScreenMode::HalfScreen, 0, 0, 1, {512, 384}},
                                           {ScreenMode::FullScreen, 0, 0, 0, {512, 389}}}) {
        OVL::ChromeLayout layout = OVL::chromeLayout(c.mode);
        EXPECT_EQ(layout.barAlpha, c.bar);
        EXPECT_EQ(layout.detailAlpha, c.bar);
        EXPECT_EQ(layout.backAndCastAlpha, c.back);
        EXPECT_EQ(layout.homeAlpha, c.home);
        EXPECT_EQ(layout.swipePromptCenter, c.prompt);
    }
}

}  // namespace
