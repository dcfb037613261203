// The player screen base on the simulated back-end: time labels and
// observers, play, stop and pause rules, the loading time-out, a stream
// without video, the controls' hiding, skip back and captions.
#include "services/playback/cast_configuration_view_controller.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/alert_test_hook.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/progress_hud.h"
#include "tests/phone/playback/player_fixture.h"

namespace ovl::test {
namespace {

class PlayerBaseTest : public PlayerTest {
protected:
    // A single video playing after its interstitial.
    void startPlaying(media::SimulatedManifest manifest)
    {
        present({video(201, "harbour", manifest)});
        passInterstitial();
        // A fatal failure here leaves only this helper, not the test that called it.
        ASSERT_GT(player->player()->rate(), 0.0f);
    }
    double now() const { return player->currentPlaybackTime(); }
    // Joins title and text into one string per visible alert, so a test can compare the whole set
    // at once and notice an unexpected extra alert.
    std::vector<std::string> alertMessages() const
    {
        std::vector<std::string> messages;
        for (const auto& alert : ui::AlertView::visibleAlertViews())
            messages.push_back(alert->title() + ": " + alert->message());
        return messages;
    }
};

media::SimulatedManifest lasting(double seconds)
{
    media::SimulatedManifest manifest;
    manifest.duration = seconds;
    return manifest;
}

TEST_F(PlayerBaseTest, TimeLabelsTheTenthSecondObserverAndTheNinetyEightPercentBoundary)
{
    int ticks = 0;
    std::vector<double> boundaryTimes;
    // The blocks are set before the video is presented, so they are in place when its observers
    // start.
    player->playbackTimeUpdateBlock = [&](double, double) { ++ticks; };
    player->playbackCompletionBoundaryBlock = [&](double current, double) { boundaryTimes.push_back(current); };
    startPlaying(lasting(100));
    // Discards the ticks from the half second that already played in passInterstitial.
    ticks = 0;
    advance(1.0);
    EXPECT_NEAR(ticks, 10, 1) << "one tick every 0.1 s of playback";
    // Advancing by the target minus the current time lands on an absolute position, whatever has
    // played before. At 10.5 s of 100, 89.5 s remain, and both labels drop the fraction: 00:10 and
    // 01:29.
    advance(10.5 - now());
    EXPECT_EQ(playhead(), "00:10");
    EXPECT_EQ(remaining(), "01:29");

    advance(97.9 - now());
    EXPECT_TRUE(boundaryTimes.empty()) << "not yet at 98 %";
    // Goes from 97.9 to about 98.2 s, across the boundary at 98.
    advance(0.3);
    ASSERT_EQ(boundaryTimes.size(), 1u) << "once when playback crosses 98 s";
    EXPECT_NEAR(boundaryTimes.front(), 98, 0.2);
}

TEST_F(PlayerBaseTest, LiveStreamsHaveNoObserversAndKeepTheLabelsAtZero)
{
    media::SimulatedManifest live;
    live.live = true;
    present({video(202, "newsroom", live)});
    passInterstitial();
    advance(3);
    // The stream has played for over three seconds, so labels still at zero show that nothing
    // updates them.
    EXPECT_FALSE(player->hasTimeObservers());
    EXPECT_EQ(playhead(), "00:00");
    EXPECT_EQ(remaining(), "00:00");
    player->setCurrentPlaybackTime(1);
    EXPECT_TRUE(player->seekInProgress) << "a seek of an unknown length is not performed";
}

TEST_F(PlayerBaseTest, PlayAfterStopSeeksToTheStartAndPlaysATenthOfASecondLater)
{
    startPlaying(lasting(60));
    // Moves well away from the start, so that a position below 0.5 s later on can only come from
    // the seek back.
    advance(5);
    player->stop();
    EXPECT_EQ(player->player()->rate(), 0.0f);
    EXPECT_EQ(finishNotices(OVLVideoPlayerFinishReason::Stopped), 1);
    player->play();
    // Half of the 0.1 s delay: the seek is done but playback must not have begun. The next 0.06 s
    // brings the total to 0.11 s, just past it.
    advance(0.05);
    EXPECT_EQ(player->player()->rate(), 0.0f) << "the seek to the start comes first";
    EXPECT_LT(now(), 0.5);
    advance(0.06);
    EXPECT_GT(player->player()->rate(), 0.0f);
    EXPECT_LT(now(), 0.5);
}

TEST_F(PlayerBaseTest, AScreenOverThePlayerPausesPlaybackThatStartsBehindIt)
{
    startPlaying(lasting(60));
    auto cover = std::make_shared<ui::ViewController>();
    player->presentViewController(cover, false);
    EXPECT_EQ(player->player()->rate(), 0.0f) << "covering the player pauses it";
    // Sets the rate on the underlying player directly, going round the screen's own play method,
    // to imitate playback that starts by itself behind the cover.
    player->player()->setRate(1.0f);
    advance(0.011);
    EXPECT_EQ(player->player()->rate(), 0.0f) << "paused within 0.01 s";
    player->dismissViewController(false);
    advance(0.1);

    // The exception is tied to this kind of screen: the same steps as with the plain cover must
    // leave the video running.
    auto picker = std::make_shared<OVLCastConfigurationViewController>();
    picker->setCastDeviceController(cast);
    player->presentViewController(picker, false);
    player->player()->setRate(1.0f);
    advance(0.05);
    EXPECT_GT(player->player()->rate(), 0.0f) << "the cast device picker does not pause";
}

TEST_F(PlayerBaseTest, ALoadingIndicatorShownForThirtySecondsFailsWithCodeOne)
{
    media::SimulatedManifest stalling = lasting(120);
    // The stall of 100 s is far longer than the 30 s limit, so the buffer can't recover before the
    // time-out.
    stalling.stallsAt = 10;
    stalling.stallSeconds = 100;
    startPlaying(stalling);
    // Looks for up to 15 s in small steps, because the 30 s count from the moment the indicator
    // appears and not from the start of the video.
    for (int i = 0; i < 150 && !ui::ProgressHUD::shared().isVisible(); ++i) advance(0.1);
    ASSERT_TRUE(ui::ProgressHUD::shared().isVisible()) << "the empty buffer shows the loading indicator";
    EXPECT_NEAR(now(), 10, 0.2);
    EXPECT_EQ(ui::ProgressHUD::shared().status(), "LOADING VIDEO...");
    // 29.8 s is still inside the limit, and 0.4 s more makes 30.2 s. The margins absorb the 0.1 s
    // steps of the search above.
    advance(29.8);
    EXPECT_EQ(finishNotices(OVLVideoPlayerFinishReason::Failed), 0);
    advance(0.4);
    EXPECT_FALSE(ui::ProgressHUD::shared().isVisible());
    EXPECT_EQ(finishNotices(OVLVideoPlayerFinishReason::Failed), 1);
    EXPECT_EQ(finishes.back().count("error"), 0u) << "the screen's own failure carries no engine error";
    EXPECT_FALSE(player->player()) << "the failed screen lets go of the player";
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"Unable to Play Content: Video loading timed out. Video loading "
                                                        "timed out possibly due to network connection speed"});
    ASSERT_TRUE(ui::tapAlertButton("Dismiss"));
    advance(1);
    EXPECT_FALSE(root->presentedViewController()) << "dismissing the alert closes the player";
}

TEST_F(PlayerBaseTest, AStreamWithoutVideoFailsWithCodeThree)
{
    media::SimulatedManifest soundOnly = lasting(60);
    // The stream loads and has a duration but carries no picture, so the failure comes from the
    // screen's own check of the tracks.
    soundOnly.hasVideo = false;
    present({video(203, "wireless", soundOnly)});
    passInterstitial();
    EXPECT_EQ(finishNotices(OVLVideoPlayerFinishReason::Failed), 1);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"Unable to Play Content: No video tracks available in stream."});
}

TEST_F(PlayerBaseTest, ControlsHideAfterEightSecondsOnlyWhilePlayingLocally)
{
    startPlaying(lasting(120));
    player->showAuxillaryUI();
    auto controls = player->videoPlaybackControlsView();
    // Just short of 8 s the controls are fully visible. The 0.5 s after that covers both the rest
    // of the delay and the fade.
    advance(7.9);
    EXPECT_EQ(controls->alpha(), 1.0);
    advance(0.5);
    EXPECT_EQ(controls->alpha(), 0.0);
    EXPECT_FALSE(controls->isUserInteractionEnabled());
    for (const auto& view : player->auxillaryViews()) EXPECT_EQ(view->alpha(), 0.0);

    player->pause();
    player->showAuxillaryUI();
    // 20 s spans two full hide delays, so a single postponement would not be enough to pass.
    advance(20);
    EXPECT_EQ(controls->alpha(), 1.0) << "paused: the hide is put off again and again";
    EXPECT_TRUE(controls->isUserInteractionEnabled());
    player->handleTapGestureRecognizer();
    advance(0.5);
    EXPECT_EQ(controls->alpha(), 1.0) << "a tap hides nothing while paused";
}

TEST_F(PlayerBaseTest, SkipBackIsOfferedFromFifteenSecondsAndGoesBackFifteen)
{
    startPlaying(lasting(120));
    auto skip = player->videoPlaybackControlsView()->skipBackButton();
    advance(14.5 - now());
    EXPECT_FALSE(skip->isEnabled()) << "no skip back in the first 15 s";
    // Paused so that the position stays exactly where the seeks put it, which the 15 s edge case
    // depends on.
    player->pause();
    player->setCurrentPlaybackTime(15);
    advance(0.2);
    EXPECT_TRUE(skip->isEnabled()) << "at exactly 15 s the skip-back time is zero";
    player->setCurrentPlaybackTime(40);
    advance(0.2);
    EXPECT_TRUE(skip->isEnabled());
    // The button goes off at once, before the seek has finished. From 40 s the jump lands at 25.
    player->skipBack();
    EXPECT_FALSE(skip->isEnabled());
    advance(0.2);
    EXPECT_NEAR(now(), 25, 1.0);
    const auto tracked = actions();
    EXPECT_EQ(tracked.back(), "Video Jumpback");
}

TEST_F(PlayerBaseTest, CaptionsFollowTheStoredPreferenceAndTheButton)
{
    media::SimulatedManifest captioned = lasting(60);
    captioned.captions = {{media::kMediaTypeSubtitle, "en", "English", {}, "captions/en.m3u8"},
                          {media::kMediaTypeSubtitle, "fr", "Français", {}, "captions/fr.m3u8"}};
    // Stored before the video starts, since the preference is applied when its caption options
    // become known.
    foundation::UserDefaults::standard().setBool(kOVLClosedCaptioningEnabledKey, true);
    startPlaying(captioned);
    auto button = player->videoPlaybackControlsView()->closedCaptioningButton();
    EXPECT_TRUE(player->videoPlaybackControlsView()->showClosedCaptioningButton());
    EXPECT_TRUE(button->isSelected());
    ASSERT_TRUE(player->playerItem()->selectedLegibleOption());
    EXPECT_EQ(player->playerItem()->selectedLegibleOption()->language, "en") << "the first option, always";

    // A tap changes both the running item and the stored preference, so the choice carries over to
    // the next video. The second tap must restore both.
    player->closedCaptioningButtonTapped();
    EXPECT_FALSE(player->playerItem()->selectedLegibleOption());
    EXPECT_FALSE(foundation::UserDefaults::standard().boolForKey(kOVLClosedCaptioningEnabledKey));
    player->closedCaptioningButtonTapped();
    ASSERT_TRUE(player->playerItem()->selectedLegibleOption());
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(kOVLClosedCaptioningEnabledKey));
}

TEST_F(PlayerBaseTest, WithThePreferenceOnButNoOptionsTheButtonIsHidden)
{
    // The preference alone must not bring up the button: without caption options there is nothing
    // for it to switch.
    foundation::UserDefaults::standard().setBool(kOVLClosedCaptioningEnabledKey, true);
    startPlaying(lasting(60));
    EXPECT_FALSE(player->videoPlaybackControlsView()->showClosedCaptioningButton());
    EXPECT_FALSE(player->playerItem()->selectedLegibleOption());
}

}  // namespace
}  // namespace ovl::test
