#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/application_state.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/media/external_output.h"
#include "platform/media/simulated_backend.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/resource_directory.h"
#include "platform/ui/screen.h"
#include "platform/ui/touch_script.h"
#include "platform/ui/window.h"
#include "services/playback/queue_player_tools.h"
#include "tablet/data/globals.h"
#include "tablet/player/screen_layout.h"
#include "tablet/player/video_player.h"
#include "tests/services/data/data_test_environment.h"
#include "tests/tablet/player/lineup_fixture.h"
#include "tests/tablet/player/video_player_fixture.h"

namespace {

TEST_F(VideoPlayerTest, OpensOverTheRootStartsAtThePositionAfterItsInterstitialAndPlays)
{
    const OVL::PlayerLineup lineup = fixture.threeAndTwo();
    play(lineup, 1, 0);
    ASSERT_TRUE(controller());
    EXPECT_EQ(controller()->view()->superview(), root->view());
    EXPECT_EQ(controller()->backButton()->currentTitle(), "WATCH OUR VIDEOS");
    advance(0.1);
    EXPECT_EQ(engine->orderedPlaybackEntries().size(), 5u);
    EXPECT_EQ(currentIdentifier(), 21);
    passInterstitial();
    EXPECT_EQ(controller()->currentVideoIndex(), (OVL::LineupIndex{1, 0}));
    EXPECT_FALSE(controller()->firstVideo());
    const double started = playerTime();
    advance(1.0);
    EXPECT_GT(playerTime(), started + 0.5) << "the video does not run";
    EXPECT_GT(engine->player()->rate(), 0.0f);
    EXPECT_TRUE(messages.empty());
}

TEST_F(VideoPlayerTest, ASecondPlayDuringTheOpeningIsIgnored)
{
    const OVL::PlayerLineup first = fixture.threeAndTwo();
    const OVL::PlayerLineup second({LineupFixture::group({fixture.video(31, "Harvest of the Hills")})});
    play(first, 0, 0);
    auto opened = controller();
    advance(0.3);
    play(second, 0, 0);
    EXPECT_EQ(controller(), opened);
    EXPECT_EQ(root->view()->subviews().size(), 1u);
    EXPECT_EQ(engine->orderedPlaybackEntries().size(), 5u);
}

TEST_F(VideoPlayerTest, BackDuringTheInterstitialLeavesWithoutStartingTheVideo)
{
    play(fixture.threeAndTwo(), 0, 1);
    for (int i = 0; i < 200 && !controller()->interstitialViewController(); ++i) advance(0.1);
    ASSERT_TRUE(controller()->interstitialViewController());
    advance(0.5);
    auto leaving = controller();
    leaving->interstitialViewController()->backButtonTapped();
    EXPECT_EQ(messages, std::vector<std::string>{OVL::hideVideoMessage});
    EXPECT_FALSE(leaving->moviePlayer());
    EXPECT_FALSE(engine->currentPlaybackEntry());
    advance(1.0);
    EXPECT_FALSE(controller()) << "the player stays after its animation out";
    EXPECT_EQ(root->view()->subviews().size(), 0u);
    EXPECT_EQ(engine->player()->rate(), 0.0f);
}

TEST_F(VideoPlayerTest, ExitsTellTheMainViewOnceAndClosingTwiceIsHarmless)
{
    play(fixture.threeAndTwo(), 0, 0);
    advance(0.6);
    player->goHome();
    player->goBack();
    player->goHome();
    EXPECT_EQ(messages, std::vector<std::string>{OVL::showSceneMessage});
    EXPECT_EQ(scenes, std::vector<int>{2});
    player->close();
    player->close();
    EXPECT_FALSE(controller());
    advance(1.0);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(root->view()->subviews().size(), 0u);

    play(fixture.threeAndTwo(), 0, 0);
    EXPECT_TRUE(controller()) << "a closed player does not open again";
}

TEST_F(VideoPlayerTest, TheEndOfAMultiVideoLineupLeavesAndAOneVideoLineupStays)
{
    play(OVL::PlayerLineup({LineupFixture::group({fixture.video(41, "Tides of the Cape")}),
                            LineupFixture::group({fixture.video(42, "Lanterns over the Bay")})}),
         1, 0);
    passInterstitial();
    for (int i = 0; i < 100 && messages.empty(); ++i) advance(0.1);
    EXPECT_EQ(messages, std::vector<std::string>{OVL::hideVideoMessage});
    advance(1.0);

    play(OVL::PlayerLineup({LineupFixture::group({fixture.video(43, "The Quiet Harbour")})}), 0, 0);
    passInterstitial();
    advance(8.0);
    EXPECT_TRUE(messages.size() == 1u && controller()) << "a one-video lineup closed at its end";
}

TEST_F(VideoPlayerTest, ReturningFromTheBackgroundResumesOnlyAVideoThatWasPlaying)
{
    play(fixture.threeAndTwo(), 0, 0);
    passInterstitial();
    auto& center = foundation::NotificationCenter::defaultCenter();
    const auto leaveAndReturn = [&] {
        center.post(foundation::UIApplicationWillResignActiveNotification);
        advance(0.2);
        center.post(foundation::UIApplicationDidBecomeActiveNotification);
        advance(0.2);
    };
    ASSERT_GT(engine->player()->rate(), 0.0f);
    leaveAndReturn();
    EXPECT_EQ(engine->player()->rate(), 1.0f) << "a playing video stays paused after the return";
    controller()->moviePlayer()->pause();
    advance(0.2);
    leaveAndReturn();
    EXPECT_EQ(engine->player()->rate(), 0.0f) << "a paused video plays after the return";
}

// The screen has closed up when it asks to leave, so an exit asked while the
// player still opens is kept for the end of the opening, never dropped.
TEST_F(VideoPlayerTest, AnExitDuringTheOpeningLeavesWhenTheOpeningEnds)
{
    play(fixture.threeAndTwo(), 0, 0);
    advance(0.1);
    auto leaving = controller();
    leaving->backButton()->sendActions(ui::ControlEventTouchUpInside);
    EXPECT_FALSE(leaving->moviePlayer());
    EXPECT_TRUE(messages.empty());
    advance(0.5);
    EXPECT_EQ(messages, std::vector<std::string>{OVL::hideVideoMessage});
    advance(0.6);
    EXPECT_FALSE(controller());
    EXPECT_EQ(root->view()->subviews().size(), 0u);
}

TEST_F(VideoPlayerTest, AFailingVideoIsRetriedFourTimesThenOneAlertWhoseDismissalLeaves)
{
    media::SimulatedManifest failing;
    failing.duration = 6;
    failing.failsAt = 1.0;
    manifests[51] = failing;
    play(OVL::PlayerLineup({LineupFixture::group({fixture.video(51, "The Broken Signal")})}), 0, 0);
    passInterstitial();
    for (int i = 0; i < 400 && !controller()->failureAlert(); ++i) advance(0.1);
    ASSERT_TRUE(controller()->failureAlert());
    EXPECT_EQ(controller()->retries().count(), OVL::PlaybackRetries::kRetries);
    EXPECT_EQ(ui::AlertView::visibleAlertViews().size(), 1u);
    EXPECT_EQ(controller()->failureAlert()->title(), "Unable to Play Content");
    EXPECT_FALSE(controller()->interstitialViewController()) << "a retry shows an interstitial";
    advance(5.0);
    EXPECT_EQ(ui::AlertView::visibleAlertViews().size(), 1u) << "alerts stack";
    EXPECT_TRUE(messages.empty());
    controller()->failureAlert()->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(messages, std::vector<std::string>{OVL::hideVideoMessage});
}

}  // namespace

// A single tap on the video hides the chrome or brings it back for 5 s; a
// double tap turns full screen on and cancels the pending hide.
TEST_F(VideoPlayerTest, TapsShowAndHideTheChromeWithTheFiveSecondHide)
{
    using OVL::ScreenMode;
    const OVL::PlayerLineup lineup = fixture.threeAndTwo();
    for (const auto& entry : lineup.playbackEntries()) manifests[entry->videoIdentifier].duration = 60;
    play(lineup, 0, 0);
    passInterstitial();
    ASSERT_EQ(controller()->screenMode(), ScreenMode::Basic);
    const auto tap = [&](ui::Point where) {
        // The single tap is recognized 0.35 s after the lift, once no second tap came.
        ui::TouchScript().tap(0, where).play(*window, 0.5);
    };
    const auto expectChrome = [&](ScreenMode mode, const char* when) {
        EXPECT_EQ(controller()->screenMode(), mode) << when;
        const OVL::ChromeLayout chrome = OVL::chromeLayout(mode);
        EXPECT_EQ(controller()->backButton()->alpha(), chrome.backAndCastAlpha) << when;
        EXPECT_EQ(controller()->homeButton()->alpha(), chrome.homeAlpha) << when;
    };
    tap({512, 300});
    expectChrome(ScreenMode::HalfScreen, "a tap on the video hides the chrome");
    advance(6);
    expectChrome(ScreenMode::HalfScreen, "hidden chrome stays hidden");
    tap({512, 300});
    expectChrome(ScreenMode::Basic, "a second tap brings it back");
    advance(4.6);
    expectChrome(ScreenMode::Basic, "before 5 s");
    advance(0.5);
    expectChrome(ScreenMode::HalfScreen, "5 s after the tap");

    tap({512, 300});
    advance(2);
    ui::TouchScript().tap(0, {512, 300}).tap(0.2, {512, 300}).play(*window, 0.5);
    EXPECT_TRUE(controller()->fullScreenOn());
    expectChrome(ScreenMode::FullScreen, "a double tap turns full screen on");
    advance(4);
    expectChrome(ScreenMode::FullScreen, "the hide pending before the double tap was cancelled");
    EXPECT_TRUE(engine->player()->rate() > 0.0f) << "the taps stalled playback";
}
