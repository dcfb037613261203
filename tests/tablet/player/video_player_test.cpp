/*
 * Runs the tablet's video player over a simulated playback engine and checks what a viewer would
 * meet, from opening through failures, taps and scrubs to leaving. A test starts a lineup, moves
 * time on by hand with advance() and then reads the controller, the engine's player and the
 * messages recorded so far. Time passes in these steps, so the waits are chosen to fall just
 * before or just after a deadline. Tests about the video's own chrome first get past the
 * interstitial, and those with long waits write a duration into the manifests before they start
 * the lineup.
 */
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
    // Position (1, 0) is the first video of the second group, so a start that ignored the group
    // would show another identifier than 21 below.
    play(lineup, 1, 0);
    ASSERT_TRUE(controller());
    EXPECT_EQ(controller()->view()->superview(), root->view());
    EXPECT_EQ(controller()->backButton()->currentTitle(), "WATCH OUR VIDEOS");
    auto& back = *controller()->backButton();
    // The image and title frames are results of layout, so a layout pass is forced before they are
    // measured.
    back.layoutIfNeeded();
    EXPECT_EQ(back.imageView()->frame().minX(), 0) << "the arrow at the button's left edge";
    EXPECT_EQ(back.titleLabel()->frame().minX(), back.imageView()->frame().maxX() + 5) << "the title 5 points right of the arrow";
    advance(0.1);
    EXPECT_EQ(engine->orderedPlaybackEntries().size(), 5u);
    // The chosen video is already the current entry while its interstitial is still to come.
    EXPECT_EQ(currentIdentifier(), 21);
    passInterstitial();
    EXPECT_EQ(controller()->currentVideoIndex(), (OVL::LineupIndex{1, 0}));
    EXPECT_FALSE(controller()->firstVideo());
    // Progress is measured from the time read here, not from zero, and half a second of the
    // one-second step is allowed for start-up.
    const double started = playerTime();
    advance(1.0);
    EXPECT_GT(playerTime(), started + 0.5) << "the video does not run";
    EXPECT_GT(engine->player()->rate(), 0.0f);
    EXPECT_TRUE(messages.empty());
}

TEST_F(VideoPlayerTest, ASecondPlayDuringTheOpeningIsIgnored)
{
    const OVL::PlayerLineup first = fixture.threeAndTwo();
    // The second lineup has one video against the first one's five, so the entry count at the end
    // tells which of the two the engine holds.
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
    // Waits up to 20 s in steps of 0.1 s and stops at the first step that finds the interstitial;
    // the assertion after it guards the calls made on it.
    for (int i = 0; i < 200 && !controller()->interstitialViewController(); ++i) advance(0.1);
    ASSERT_TRUE(controller()->interstitialViewController());
    // An exit asked during the opening is kept until the opening ends, so half a second more lets
    // the tap below send its message at once.
    advance(0.5);
    // The controller is held here because controller() becomes empty once the animation out has
    // ended.
    auto leaving = controller();
    leaving->interstitialViewController()->backButtonTapped();
    // The message goes out with the tap itself, and the video is dropped at the same moment; the
    // screen alone waits for its animation.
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
    // The opening is over after 0.6 s, so goHome() acts at once instead of being kept for later.
    advance(0.6);
    // The first exit wins: goBack() would add a hide message and the second goHome() a second
    // scene message, but a single entry is expected in each list.
    player->goHome();
    player->goBack();
    player->goHome();
    EXPECT_EQ(messages, std::vector<std::string>{OVL::showSceneMessage});
    EXPECT_EQ(scenes, std::vector<int>{2});
    // Closing comes in the middle of the animation out and removes the controller without waiting
    // for it; the second call finds nothing to close.
    player->close();
    player->close();
    EXPECT_FALSE(controller());
    // The extra second covers the time at which the interrupted animation would have ended, which
    // must not send a second message.
    advance(1.0);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(root->view()->subviews().size(), 0u);

    play(fixture.threeAndTwo(), 0, 0);
    EXPECT_TRUE(controller()) << "a closed player does not open again";
}

// A player that goes while its screen opens or closes takes the screen down
// with it, and the animation's end finds nothing left to do.
TEST_F(VideoPlayerTest, APlayerThatGoesDuringItsAnimationTakesItsScreenDown)
{
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "opening");
        play(fixture.threeAndTwo(), 0, 0);
        // The opening pass stops 0.1 s into the animation; the closing pass first lets the opening
        // end at 0.6 s and then starts the way out.
        advance(closing ? 0.6 : 0.1);
        if (closing) player->goBack();
        // Messages add up over both passes and goBack() may send one, so the count is taken right
        // before the player goes.
        const auto sent = messages.size();
        OVL::VideoPlayer::Host host;
        host.rootController = [this] { return root; };
        host.engine = engine;
        // The new player takes its place in the member first, and the old one is destroyed by
        // reset() on the returned pointer. The member thus holds a usable player throughout, and
        // the second pass can play with it.
        std::exchange(player, std::make_unique<OVL::VideoPlayer>(host)).reset();
        // This is read before time moves on, so it is the destructor and not the end of the
        // animation that must have removed the screen.
        EXPECT_EQ(root->view()->subviews().size(), 0u) << "the screen outlives its player";
        advance(1.0);
        EXPECT_EQ(messages.size(), sent);
        EXPECT_EQ(root->view()->subviews().size(), 0u);
    }
}

TEST_F(VideoPlayerTest, TheEndOfAMultiVideoLineupLeavesAndAOneVideoLineupStays)
{
    // Two groups of one video each, started at the last, so the end of this video is also the end
    // of the lineup.
    play(OVL::PlayerLineup({LineupFixture::group({fixture.video(41, "Tides of the Cape")}),
                            LineupFixture::group({fixture.video(42, "Lanterns over the Bay")})}),
         1, 0);
    passInterstitial();
    for (int i = 0; i < 100 && messages.empty(); ++i) advance(0.1);
    EXPECT_EQ(messages, std::vector<std::string>{OVL::hideVideoMessage});
    // The screen needs this second to animate out; a play() before that would meet a player that
    // is still leaving.
    advance(1.0);

    play(OVL::PlayerLineup({LineupFixture::group({fixture.video(43, "The Quiet Harbour")})}), 0, 0);
    passInterstitial();
    advance(8.0);
    // The one message is the one left from the first lineup; a second would mean that this lineup
    // also asked to leave.
    EXPECT_TRUE(messages.size() == 1u && controller()) << "a one-video lineup closed at its end";
}

TEST_F(VideoPlayerTest, ReturningFromTheBackgroundResumesOnlyAVideoThatWasPlaying)
{
    play(fixture.threeAndTwo(), 0, 0);
    passInterstitial();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Stands for one trip to the background: the application resigns, 0.2 s pass, it becomes
    // active again, and 0.2 s more let playback react.
    const auto leaveAndReturn = [&] {
        center.post(foundation::UIApplicationWillResignActiveNotification);
        advance(0.2);
        center.post(foundation::UIApplicationDidBecomeActiveNotification);
        advance(0.2);
    };
    ASSERT_GT(engine->player()->rate(), 0.0f);
    leaveAndReturn();
    EXPECT_EQ(engine->player()->rate(), 1.0f) << "a playing video stays paused after the return";
    // Pausing before the second trip gives the return a video that was not playing; resuming
    // without regard to that would bring the rate back to 1.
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
    // The video stops with the tap, although the message to the main view is held back until the
    // opening ends.
    EXPECT_FALSE(leaving->moviePlayer());
    EXPECT_TRUE(messages.empty());
    // Together with the 0.1 s above this makes 0.6 s, past the end of the opening, so the kept
    // exit has been carried out. The next 0.6 s cover the animation out.
    advance(0.5);
    EXPECT_EQ(messages, std::vector<std::string>{OVL::hideVideoMessage});
    advance(0.6);
    EXPECT_FALSE(controller());
    EXPECT_EQ(root->view()->subviews().size(), 0u);
}

TEST_F(VideoPlayerTest, AFailingVideoIsRetriedFourTimesThenOneAlertWhoseDismissalLeaves)
{
    playFailingVideo();
    // The retries take their time, so the wait allows up to 40 s and ends as soon as the alert
    // exists.
    for (int i = 0; i < 400 && !controller()->failureAlert(); ++i) advance(0.1);
    ASSERT_TRUE(controller()->failureAlert());
    EXPECT_EQ(controller()->screenMode(), OVL::ScreenMode::HalfScreen) << "the reported failure leaves the video at half screen";
    EXPECT_EQ(controller()->retries().count(), OVL::PlaybackRetries::kRetries);
    EXPECT_EQ(ui::AlertView::visibleAlertViews().size(), 1u);
    EXPECT_EQ(controller()->failureAlert()->title(), "Unable to Play Content");
    EXPECT_FALSE(controller()->interstitialViewController()) << "a retry shows an interstitial";
    // Five more seconds with the alert open show that the failed video neither raises another
    // alert nor leaves by itself.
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
    // Sixty seconds outlast all the waits of this test, so the end of the video cannot change the
    // screen in between. The durations are set before play() so that the lineup opens with them.
    for (const auto& entry : lineup.playbackEntries()) manifests[entry->videoIdentifier].duration = 60;
    play(lineup, 0, 0);
    passInterstitial();
    // The first video's lineup drawer closes first.
    advance(3.0);
    ASSERT_EQ(controller()->screenMode(), ScreenMode::Basic);
    const auto tap = [&](ui::Point where) {
        // The single tap is recognized 0.35 s after the lift, once no second tap came.
        ui::TouchScript().tap(0, where).play(*window, 0.5);
    };
    // The expected alphas come from chromeLayout() for the given mode, so the check states the
    // mode alone. The text in when is added to a failure to tell which step it belongs to.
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
    // Recognition takes 0.35 s of the 0.5 s that tap() runs, so about 0.15 s of the five are
    // already gone. 0.15 + 4.6 gives 4.75 s, still before the hide, and another 0.5 gives 5.25 s,
    // after it.
    advance(4.6);
    expectChrome(ScreenMode::Basic, "before 5 s");
    advance(0.5);
    expectChrome(ScreenMode::HalfScreen, "5 s after the tap");

    tap({512, 300});
    advance(2);
    // The second tap follows 0.2 s after the first, inside the 0.35 s for which a single tap
    // waits, so the two count as one double tap.
    ui::TouchScript().tap(0, {512, 300}).tap(0.2, {512, 300}).play(*window, 0.5);
    EXPECT_TRUE(controller()->fullScreenOn());
    expectChrome(ScreenMode::FullScreen, "a double tap turns full screen on");
    // The hide from the single tap had less than 3 s left when the double tap began. Had it
    // survived, it would have fired within these 4 s and changed full screen to half screen.
    advance(4);
    expectChrome(ScreenMode::FullScreen, "the hide pending before the double tap was cancelled");
    EXPECT_TRUE(engine->player()->rate() > 0.0f) << "the taps stalled playback";
}

namespace {

// The player's own control bar lies over the bottom of the video in place
// of the embedded player's, shows the playback, and its full-screen and
// volume buttons, the pinch and the info popup move the chrome.
TEST_F(VideoPlayerTest, TheControlBarShowsThePlaybackAndItsButtonsThePinchAndThePopupMoveTheChrome)
{
    using OVL::ScreenMode;
    const OVL::PlayerLineup lineup = fixture.threeAndTwo();
    for (const auto& entry : lineup.playbackEntries()) manifests[entry->videoIdentifier].duration = 60;
    play(lineup, 0, 0);
    passInterstitial();
    auto bar = controller()->videoControls();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->frame(), ui::Rect::make(0, 524, 1024, 70));
    EXPECT_EQ(bar->superview(), controller()->holdAll());
    EXPECT_TRUE(controller()->moviePlayer()->videoPlaybackControlsView()->isHidden());
    advance(1);
    EXPECT_TRUE(bar->isPlaying());
    EXPECT_EQ(bar->alpha(), 1);
    EXPECT_NE(bar->timeElapsedLabel()->text(), "--:--");
    EXPECT_FALSE(bar->scrubber()->isHidden());

    // Sends the button's action directly, without a touch in the window, so the tap recognizers of
    // the video play no part in what follows.
    const auto press = [](const std::shared_ptr<ui::Button>& button) { button->sendActions(ui::ControlEventTouchUpInside); };
    press(bar->fullScreenButton());
    EXPECT_EQ(controller()->screenMode(), ScreenMode::FullScreen);
    EXPECT_TRUE(controller()->fullScreenOn());
    EXPECT_TRUE(bar->isFullscreen());
    EXPECT_TRUE(bar->fullScreenButton()->isSelected());
    EXPECT_EQ(bar->alpha(), 0);
    // Leaving full screen by the button ends at half screen, where the chrome is hidden, and not
    // in basic mode.
    press(bar->fullScreenButton());
    EXPECT_EQ(controller()->screenMode(), ScreenMode::HalfScreen);
    EXPECT_FALSE(bar->isFullscreen());

    // Bringing the chrome back starts the five-second hide, which gives the volume button a
    // pending hide to stop.
    controller()->chromeTriggered(OVL::ChromeTrigger::SingleTap);
    ASSERT_EQ(controller()->screenMode(), ScreenMode::Basic);
    press(bar->volumeButton());
    advance(6);
    EXPECT_EQ(controller()->screenMode(), ScreenMode::Basic) << "opening the volume did not stop the hide";
    press(bar->volumeButton());
    // Closing the volume starts a new five seconds: 4.9 s is still before the end and 4.9 + 0.2 =
    // 5.1 s is past it.
    advance(4.9);
    EXPECT_EQ(controller()->screenMode(), ScreenMode::Basic);
    advance(0.2);
    EXPECT_EQ(controller()->screenMode(), ScreenMode::HalfScreen) << "closing the volume schedules no hide";

    // The value is the pinch's scale when it ends. At 1.0 the mode stays, at 1.71 it becomes full
    // screen, and at 0.29 it goes from full screen back to basic.
    controller()->chromeTriggered(OVL::ChromeTrigger::PinchEnded, 1.0);
    EXPECT_EQ(controller()->screenMode(), ScreenMode::HalfScreen);
    controller()->chromeTriggered(OVL::ChromeTrigger::PinchEnded, 1.71);
    EXPECT_EQ(controller()->screenMode(), ScreenMode::FullScreen);
    EXPECT_TRUE(bar->isFullscreen());
    controller()->chromeTriggered(OVL::ChromeTrigger::PinchEnded, 0.29);
    EXPECT_EQ(controller()->screenMode(), ScreenMode::Basic);
    EXPECT_FALSE(bar->isFullscreen());

    auto& center = foundation::NotificationCenter::defaultCenter();
    center.post(OVL::kInfoPopupOpenedNotification, nullptr);
    // Six seconds are longer than the hide delay, so a hide still running under the popup would
    // show here.
    advance(6);
    EXPECT_EQ(controller()->screenMode(), ScreenMode::Basic) << "the open info popup did not stop the hide";
    center.post(OVL::kInfoPopupClosedNotification, nullptr);
    advance(5.1);
    EXPECT_EQ(controller()->screenMode(), ScreenMode::HalfScreen);
}

// Touches on the control bar work its controls and leave the chrome as it
// is; two fingers spreading on the video turn full screen on.
TEST_F(VideoPlayerTest, TouchesOnTheBarLeaveTheChromeAndASpreadOnTheVideoGoesFullScreen)
{
    const OVL::PlayerLineup lineup = fixture.threeAndTwo();
    for (const auto& entry : lineup.playbackEntries()) manifests[entry->videoIdentifier].duration = 60;
    play(lineup, 0, 0);
    passInterstitial();
    auto bar = controller()->videoControls();
    ASSERT_TRUE(bar->isPlaying());
    const ui::Rect play = bar->playPauseButton()->frame();
    // The button's frame is relative to the bar, so the bar's origin is added to get a point in
    // the window. Playing on for 0.5 s outlasts the 0.35 s of single-tap recognition, so a tap
    // that also reached the video would have changed the mode by the check.
    ui::TouchScript().tap(0, {bar->frame().minX() + play.midX(), bar->frame().minY() + play.midY()}).play(*window, 0.5);
    EXPECT_FALSE(bar->isPlaying()) << "the play/pause button did not pause";
    EXPECT_EQ(controller()->screenMode(), OVL::ScreenMode::Basic) << "a tap on the button hid the chrome";
    const ui::Rect track = bar->progressBar()->frame();
    ui::TouchScript().tap(0, {track.midX(), bar->frame().minY() + track.midY()}).play(*window, 0.5);
    // The middle of a 60 s video is 30 s, far beyond what plain playback has reached by now; 25
    // leaves room for an inexact hit.
    EXPECT_GE(playerTime(), 25) << "a tap in the middle of the track did not seek there";
    EXPECT_EQ(controller()->screenMode(), OVL::ScreenMode::Basic) << "a tap on the track hid the chrome";

    ui::TouchScript spread;
    spread.down(0, {462, 300}, 1).down(0.01, {562, 300}, 2);
    // Each finger moves 15 points outward ten times, from 462 to 312 and from 562 to 712. The gap
    // grows from 100 to 400 points, which is the scale of 4.
    for (int i = 1; i <= 10; ++i) {
        const double t = 0.01 + 0.03 * i;
        spread.move(t, {462.0 - 15 * i, 300}, 1).move(t, {562.0 + 15 * i, 300}, 2);
    }
    spread.up(0.35, {312, 300}, 1).up(0.35, {712, 300}, 2).play(*window, 0.5);
    EXPECT_EQ(controller()->screenMode(), OVL::ScreenMode::FullScreen) << "a spread of 4 times did not go full screen";
    EXPECT_TRUE(bar->isFullscreen());
}

// Moves of the knob within 0.2 s of each other seek once, to the last
// place, and playback resumes at the rate it had.
TEST_F(VideoPlayerTest, AScrubSeeksOnceToItsLastPlaceAndResumes)
{
    const OVL::PlayerLineup lineup = fixture.threeAndTwo();
    // With a duration of 100 s a fraction of the track reads directly as seconds, so 0.5 is 50 s.
    for (const auto& entry : lineup.playbackEntries()) manifests[entry->videoIdentifier].duration = 100;
    play(lineup, 0, 0);
    passInterstitial();
    auto bar = controller()->videoControls();
    advance(2);
    ASSERT_GT(engine->player()->rate(), 0.0f);
    const auto range = bar->progressRange();
    const double start = bar->scrubber()->center().x;
    bar->scrubPanned(ui::GestureState::Began, 0);
    EXPECT_EQ(engine->player()->rate(), 0.0f) << "the scrub does not pause";
    for (double fraction : {0.2, 0.35, 0.5}) {
        // The pan reports its distance from where it began, so the knob's starting centre is
        // subtracted from the wanted place on the track.
        bar->scrubPanned(ui::GestureState::Changed, range.location + fraction * range.length - start);
        // The last step has a fixed text to meet: half of 100 s is 00:50.
        EXPECT_EQ(bar->timeElapsedLabel()->text(), fraction == 0.5 ? "00:50" : bar->timeElapsedLabel()->text());
        advance(0.05);
        // The first move already points at 20 s, so a time below 10 shows that no seek has gone
        // out. The steps are 0.05 s apart, well inside the 0.2 s rest.
        EXPECT_LT(playerTime(), 10) << "a seek went out before the knob rested";
    }
    bar->scrubPanned(ui::GestureState::Ended, 0);
    // One second covers the 0.2 s rest, the seek to 50 s and a little playback, hence a time
    // between 50 and 52.
    advance(1);
    EXPECT_GE(playerTime(), 50);
    EXPECT_LT(playerTime(), 52);
    EXPECT_EQ(engine->player()->rate(), 1.0f) << "playback does not resume after the scrub";
}

// A mode change animates the chrome over 0.2 s and the video over 0.3 s, linearly.
TEST_F(VideoPlayerTest, AModeChangeAnimatesTheChromeAndTheVideo)
{
    const OVL::PlayerLineup lineup = fixture.threeAndTwo();
    for (const auto& entry : lineup.playbackEntries()) manifests[entry->videoIdentifier].duration = 60;
    play(lineup, 0, 0);
    passInterstitial();
    ASSERT_EQ(controller()->screenMode(), OVL::ScreenMode::Basic);
    auto bar = controller()->videoControls();
    auto video = controller()->moviePlayer()->view();
    // The clock stands still from here on; the layers are asked for their look at later times
    // instead of waiting for them.
    const double now = foundation::sharedClock().now();
    controller()->chromeTriggered(OVL::ChromeTrigger::SingleTap);
    ASSERT_EQ(controller()->screenMode(), OVL::ScreenMode::HalfScreen);
    // The frame takes its final value at once, and the movement exists in the layer's presentation
    // alone.
    EXPECT_EQ(video->frame(), ui::Rect::make(0, 90, 1024, 568));
    EXPECT_NEAR(bar->layer()->presentationAt(now + 0.1).opacity, 0.5, 0.02);
    EXPECT_NEAR(bar->layer()->presentationAt(now + 0.2).opacity, 0, 0.02);
    EXPECT_NEAR(controller()->backButton()->layer()->presentationAt(now + 0.1).opacity, 0.5, 0.02);
    // The centre travels from 284 to 90 + 568 / 2 = 374. Half of the 0.3 s gives half of the 90
    // points, 284 + 45 = 329.
    EXPECT_NEAR(video->layer()->presentationAt(now + 0.15).position.y, 284 + 45, 1);
    EXPECT_NEAR(video->layer()->presentationAt(now + 0.3).position.y, 374, 0.5);
}

// The drawer frames the playing video; while it is open the chrome stays
// and the detail strip fades out, and its closing hides the chrome 5 s later.
// A tapped thumbnail plays its video.
TEST_F(VideoPlayerTest, TheLineupDrawerShowsTheLineupHoldsTheChromeAndPlaysATappedThumbnail)
{
    using OVL::ScreenMode;
    const OVL::PlayerLineup lineup = fixture.threeAndTwo();
    for (const auto& entry : lineup.playbackEntries()) manifests[entry->videoIdentifier].duration = 60;
    play(lineup, 0, 1);
    passInterstitial();
    const auto drawer = controller()->thumbnails();
    const auto details = controller()->details();
    ASSERT_TRUE(drawer && details);
    EXPECT_TRUE(drawer->isOpen()) << "the first video does not show the lineup";
    advance(3.0);
    ASSERT_FALSE(drawer->isOpen());
    EXPECT_EQ(drawer->thumbnails().size(), 5u);
    EXPECT_EQ(drawer->hilited(), drawer->thumbnails()[1].get());
    EXPECT_EQ(details->title()->text(), "The Lighthouse Keepers");
    EXPECT_EQ(drawer->view()->superview(), controller()->holdAll());

    // The first tap hides the chrome and the second brings it back, so the mode is unchanged but a
    // fresh hide is pending for the drawer to hold off.
    controller()->chromeTriggered(OVL::ChromeTrigger::SingleTap);
    controller()->chromeTriggered(OVL::ChromeTrigger::SingleTap);
    ASSERT_EQ(controller()->screenMode(), ScreenMode::Basic);
    drawer->open();
    advance(0.6);
    EXPECT_EQ(details->view()->alpha(), 0) << "the detail strip shows beside the open drawer";
    advance(6);
    EXPECT_EQ(controller()->screenMode(), ScreenMode::Basic) << "the open drawer let the chrome hide";
    drawer->close();
    advance(0.6);
    EXPECT_EQ(details->view()->alpha(), 1);
    // With the 0.6 s above, 4.6 s have passed since the closing; one more second makes 5.6 s and
    // takes it past the hide.
    advance(4.0);
    EXPECT_EQ(controller()->screenMode(), ScreenMode::Basic);
    advance(1.0);
    EXPECT_EQ(controller()->screenMode(), ScreenMode::HalfScreen) << "the drawer's closing did not hide the chrome";
    EXPECT_EQ(drawer->view()->alpha(), 0);
    EXPECT_EQ(details->view()->alpha(), 0);

    // The drawer was hidden together with the chrome, so basic mode is brought back before it is
    // opened again.
    controller()->chromeTriggered(OVL::ChromeTrigger::SingleTap);
    drawer->open();
    advance(0.6);
    drawer->tapAt({300, 25});
    advance(1.0);
    EXPECT_EQ(currentIdentifier(), 21);
    EXPECT_FALSE(drawer->isOpen());
}

// The info popup holds the chrome while open; closed in basic mode, it hides
// the chrome to half screen 5 s later.
TEST_F(VideoPlayerTest, TheInfoPopupHoldsTheChromeUntilItCloses)
{
    using OVL::ScreenMode;
    const OVL::PlayerLineup lineup = fixture.threeAndTwo();
    for (const auto& entry : lineup.playbackEntries()) manifests[entry->videoIdentifier].duration = 60;
    play(lineup, 0, 0);
    passInterstitial();
    // An open drawer holds the chrome too, so the test waits for it to close before it looks at
    // the popup's own effect.
    for (int i = 0; i < 100 && controller()->thumbnails()->isOpen(); ++i) advance(0.1);
    advance(0.6);
    controller()->chromeTriggered(OVL::ChromeTrigger::SingleTap);
    controller()->chromeTriggered(OVL::ChromeTrigger::SingleTap);
    ASSERT_EQ(controller()->screenMode(), ScreenMode::Basic);
    const auto details = controller()->details();
    details->infoBtnPress();
    ASSERT_FALSE(details->fromInfo()->isHidden());
    EXPECT_EQ(details->fromInfo()->superview(), controller()->holdAll());
    advance(6);
    EXPECT_EQ(controller()->screenMode(), ScreenMode::Basic) << "the chrome hid under the open popup";
    details->closeFromInfo();
    // Counted from the closing of the popup, 4.5 s fall before the five-second hide and 5.5 s
    // after it.
    advance(4.5);
    EXPECT_EQ(controller()->screenMode(), ScreenMode::Basic);
    advance(1.0);
    EXPECT_EQ(controller()->screenMode(), ScreenMode::HalfScreen);
    EXPECT_TRUE(details->fromInfo()->isHidden());
}

}  // namespace
