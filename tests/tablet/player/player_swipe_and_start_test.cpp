// The tablet player's first start, its sideways swipe, the loading indicator,
// skip back and the scheduled interface configurations, on the simulated
// back-end and the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/media/external_output.h"
#include "platform/media/player_item.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/touch_script.h"
#include "tablet/player/screen_layout.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/tablet/player/video_player_fixture.h"

namespace {

using OVL::ScreenMode;

// The first video's start opens the lineup drawer, which closes 2.5 s
// later; in a lineup of several videos the swipe prompt shows over the
// dimmed video for 2.5 s, then both fade back. The engine tells of the first
// video's beginning while its interstitial is still up: that does not take
// the drawer away.
TEST_F(VideoPlayerTest, TheFirstVideoShowsTheLineupAndInALineupOfSeveralTheSwipePrompt)
{
    struct Case {
        const char* what;
        bool several;
    };
    for (const Case& c : {Case{"five videos", true}, Case{"one video", false}}) {
        SCOPED_TRACE(c.what);
        const OVL::PlayerLineup lineup =
            c.several ? fixture.threeAndTwo() : OVL::PlayerLineup({LineupFixture::group({fixture.video(61, "Night Ferry")})});
        for (const auto& entry : lineup.playbackEntries()) manifests[entry->videoIdentifier].duration = 60;
        play(lineup, 0, 0);
        passInterstitial();
        ASSERT_TRUE(controller());
        const auto drawer = controller()->thumbnails();
        const auto prompt = controller()->swipePrompt();
        const auto video = controller()->moviePlayer()->view();
        ASSERT_TRUE(drawer && prompt);
        EXPECT_TRUE(drawer->isOpen()) << "the first video does not show the lineup";
        EXPECT_EQ(prompt->alpha(), c.several ? 1 : 0);
        EXPECT_EQ(video->alpha(), c.several ? 0.75 : 1);
        EXPECT_EQ(prompt->center(), OVL::chromeLayout(ScreenMode::Basic).swipePromptCenter);
        advance(1.5);
        EXPECT_TRUE(drawer->isOpen());
        EXPECT_EQ(prompt->alpha(), c.several ? 1 : 0) << "the prompt left before 2.5 s";
        advance(1.0);
        EXPECT_FALSE(drawer->isOpen()) << "the drawer stays open after 2.5 s";
        EXPECT_EQ(prompt->alpha(), 0);
        EXPECT_EQ(video->alpha(), 1);
        player->close();
    }
}

// A first video that starts over AirPlay keeps the chrome and opens neither
// the lineup nor the swipe prompt.
TEST_F(VideoPlayerTest, TheFirstVideoOverAirPlayOpensNeitherTheLineupNorThePrompt)
{
    media::ExternalOutput::shared().setRouteName("Den Television");
    const OVL::PlayerLineup lineup = fixture.threeAndTwo();
    for (const auto& entry : lineup.playbackEntries()) manifests[entry->videoIdentifier].duration = 60;
    play(lineup, 0, 0);
    passInterstitial();
    ASSERT_TRUE(controller());
    EXPECT_TRUE(controller()->moviePlayer()->isExternalPlaybackActive());
    EXPECT_FALSE(controller()->thumbnails()->isOpen()) << "the lineup opens over AirPlay";
    EXPECT_EQ(controller()->swipePrompt()->alpha(), 0);
    EXPECT_EQ(controller()->moviePlayer()->view()->alpha(), 1);
    EXPECT_EQ(controller()->screenMode(), ScreenMode::Basic);
    media::ExternalOutput::shared().setRouteName(std::nullopt);
}

// A drag on the video moves it with the arrow of the side it uncovers and
// dims it; a release beyond 200 points goes to the next entry, a drag toward
// a side without an entry springs back, and a cancelled drag returns.
TEST_F(VideoPlayerTest, ASwipeMovesTheVideoWithItsArrowAndBeyond200PointsChangesTheVideo)
{
    playMinuteLongThreeAndTwo();
    advance(3.0);
    auto video = controller()->moviePlayer()->view();
    auto next = controller()->nextArrow();
    auto previous = controller()->prevArrow();
    ASSERT_TRUE(next && previous);
    EXPECT_EQ(next->frame().maxX(), 1024 - 28);
    EXPECT_EQ(previous->frame().minX(), 28);
    EXPECT_EQ(next->frame().midY(), video->frame().midY());

    controller()->moviePanned(ui::GestureState::Began, 10);
    controller()->moviePanned(ui::GestureState::Changed, -40);
    EXPECT_NEAR(video->center().x, 512 - 6 * std::sqrt(50.0), 1e-9);
    EXPECT_NEAR(next->alpha(), 6 * std::sqrt(50.0) / 60, 1e-9);
    EXPECT_EQ(previous->alpha(), 0);
    EXPECT_NEAR(video->alpha(), 1 - 0.3 * 6 * std::sqrt(50.0) / 60, 1e-9);
    controller()->moviePanned(ui::GestureState::Changed, 310);
    EXPECT_NEAR(video->center().x, 512 + 6 * std::sqrt(200.0), 1e-9);
    EXPECT_EQ(next->alpha(), 0);
    EXPECT_GT(previous->alpha(), 0);
    controller()->moviePanned(ui::GestureState::Cancelled, 310);
    advance(0.3);
    EXPECT_EQ(video->center().x, 512);
    EXPECT_EQ(video->alpha(), 1);
    EXPECT_EQ(previous->alpha(), 0);

    ui::TouchScript().drag(0, {600, 300}, {900, 300}, 0.3).play(*window, 0.5);
    EXPECT_EQ(currentIdentifier(), 11) << "a swipe toward no previous entry moved";
    EXPECT_EQ(video->center().x, 512);

    ui::TouchScript().drag(0, {800, 300}, {500, 300}, 0.3).play(*window, 0.5);
    EXPECT_EQ(currentIdentifier(), 12) << "a swipe of 300 points to the left does not go to the next video";
    EXPECT_EQ(next->alpha(), 0);
    EXPECT_EQ(video->alpha(), 1);
}

// When a delayed configuration runs it cancels the others of its kind still
// pending: a second hide scheduled before the first ran does not hide the
// chrome brought back since.
TEST_F(VideoPlayerTest, ADelayedConfigurationCancelsTheOthersOfItsKind)
{
    playMinuteLongThreeAndTwo();
    advance(3.0);
    controller()->chromeTriggered(OVL::ChromeTrigger::SingleTap);
    controller()->chromeTriggered(OVL::ChromeTrigger::SingleTap);
    ASSERT_EQ(controller()->screenMode(), ScreenMode::Basic);
    advance(2.0);
    // The volume pop-up's closing schedules a second hide and cancels nothing.
    controller()->chromeTriggered(OVL::ChromeTrigger::VolumeEnded);
    advance(3.1);
    ASSERT_EQ(controller()->screenMode(), ScreenMode::HalfScreen);
    controller()->configureInterface(ScreenMode::Basic, false);
    advance(3.0);
    EXPECT_EQ(controller()->screenMode(), ScreenMode::Basic) << "a second pending hide of the same kind ran";
}

// Skip back is enabled as the embedded player asks: not in the first 15 s,
// then once the time 15 s back is loaded, and not at once after a skip.
TEST_F(VideoPlayerTest, TheSkipBackButtonIsEnabledAsThePlayerAsks)
{
    playMinuteLongThreeAndTwo();
    auto skipBack = controller()->videoControls()->skipBackButton();
    advance(2.0);
    EXPECT_FALSE(skipBack->isEnabled()) << "skip back is enabled 2 s into the video";
    ASSERT_TRUE(bounded::waitUntil([&] { return playerTime() > 17; }, [&] { advance(0.5); }));
    EXPECT_TRUE(skipBack->isEnabled()) << "skip back stays disabled 17 s into the video";
    controller()->moviePlayer()->skipBack();
    EXPECT_FALSE(skipBack->isEnabled());
}

// A failed item shows the loading indicator for a second; a stall shows it
// until playback can keep up.
TEST_F(VideoPlayerTest, TheLoadingIndicatorShowsBrieflyOnAFailureAndWhileAStallLasts)
{
    playFailingVideo();
    bool shownAtFailure = false;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        ovl::OVLVideoPlayerStatusDidChangeNotification, controller()->moviePlayer().get(),
        [&](const foundation::Notification&) {
            const auto& item = controller()->moviePlayer()->playerItem();
            if (item && item->status() == media::PlayerItemStatus::Failed)
                shownAtFailure = shownAtFailure || ui::ProgressHUD::shared().isVisible();
        });
    ASSERT_TRUE(bounded::waitUntil([&] { return shownAtFailure; }, [&] { advance(0.1); }))
        << "a failed item shows no loading indicator";
    advance(1.05);
    EXPECT_FALSE(ui::ProgressHUD::shared().isVisible()) << "the indicator stays after the failure";
    player->close();

    media::SimulatedManifest stalling;
    stalling.duration = 60;
    stalling.stallsAt = 3;
    stalling.stallSeconds = 2;
    manifests[52] = stalling;
    play(OVL::PlayerLineup({LineupFixture::group({fixture.video(52, "Fog over the Estuary")})}), 0, 0);
    passInterstitial();
    bool shown = false;
    ASSERT_TRUE(bounded::waitUntil([&] { return playerTime() > 3.5; },
                                   [&] {
                                       shown = shown || ui::ProgressHUD::shared().isVisible();
                                       advance(0.1);
                                   }));
    EXPECT_TRUE(shown) << "a stall shows no loading indicator";
    EXPECT_FALSE(ui::ProgressHUD::shared().isVisible()) << "the indicator stays once playback keeps up";
}

}  // namespace
