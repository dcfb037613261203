/*
 * Covers what the engine does when playback is disturbed from outside. A stall notice starts
 * checks about a second apart, counted by stallRetryCount(), which end in a failure after about a
 * minute or stop quietly once data returns. Closing picture in picture asks the delegate to take
 * the view back; without a delegate's answer a notification goes out and the restoration stays
 * pending until a later delegate accepts it. The last test follows the hand-off activity from the
 * playing video to its end at unload.
 */
#include "platform/foundation/notification_center.h"
#include "tests/services/playback/engine_fixture.h"

namespace ovl::test {
namespace {

using Calls = std::vector<std::string>;

// Plays for one second and then runs dry for the given time. The length of 600 seconds keeps the
// video's own end out of these tests, and a stall of 1000 outlasts them.
media::SimulatedManifest stalling(double stallSeconds)
{
    media::SimulatedManifest manifest;
    manifest.duration = 600;
    manifest.stallsAt = 1;
    manifest.stallSeconds = stallSeconds;
    return manifest;
}

// The first check comes with the notice at about 1 second, so at 60.5 seconds the count is 60 and
// nothing has failed. The check at about 61 seconds reports the failure.
TEST_F(EngineTest, AStallThatLastsFailsAboutAMinuteAfterItsNotice)
{
    play({entry(81, "blizzard", stalling(1000))});
    advance(1.5);
    ASSERT_EQ(recorder.calls, (Calls{"willBeginVideo:81", "beganStallRecovery"}));
    advance(59);
    EXPECT_EQ(recorder.count("failedVideo:81"), 0);
    EXPECT_EQ(engine->stallRetryCount(), 60);
    advance(1.5);
    ASSERT_EQ(recorder.count("failedVideo:81"), 1);
    EXPECT_EQ(recorder.errors.back().code(), 2);
    EXPECT_EQ(recorder.errors.back().localizedDescription(), "Video stream stalled for extended duration");
    // The stall holds the player's rate at 0 until the data comes.
    EXPECT_EQ(engine->player()->rate(), 0.0f);
    EXPECT_TRUE(engine->player()->currentItem()->isPlaybackBufferEmpty());
}

// A second notice has to replace the running checks, not add to them. The old chain would have
// failed at about 61 seconds; at 71 the count is 41, measured from the notice at 31. The last 25
// seconds take the new chain past its minute, with one failure in total.
TEST_F(EngineTest, ANewStallNoticeRestartsTheOneChainOfChecks)
{
    play({entry(82, "squall", stalling(1000))});
    advance(31);
    ASSERT_EQ(recorder.count("beganStallRecovery"), 1);
    foundation::NotificationCenter::defaultCenter().post(media::kPlayerItemPlaybackStalledNotification,
                                                          engine->player()->currentItem());
    advance(0.1);
    EXPECT_EQ(recorder.count("beganStallRecovery"), 2);
    EXPECT_EQ(engine->stallRetryCount(), 1);
    advance(40);
    EXPECT_EQ(recorder.count("failedVideo:82"), 0);
    EXPECT_EQ(engine->stallRetryCount(), 41);
    advance(25);
    EXPECT_EQ(recorder.count("failedVideo:82"), 1);
}

TEST_F(EngineTest, AShortStallRecoversWithoutAReport)
{
    play({entry(83, "drizzle", stalling(3))});
    advance(10);
    EXPECT_EQ(recorder.calls, (Calls{"willBeginVideo:83", "beganStallRecovery"}));
    EXPECT_EQ(engine->stallRetryCount(), 0);
    // Waits well past the minute, to show that no check from the recovered stall is still running.
    advance(100);
    EXPECT_EQ(recorder.count("failedVideo:83"), 0);
}

// Starts each test with the first video already in picture in picture.
class PictureInPictureTest : public EngineTest {
protected:
    PictureInPictureTest()
    {
        playerView = std::make_shared<OVLVideoPlayerView>();
        playerView->setPlayer(engine->player());
        datasource->currentVideoPlayerView = [this] { return playerView; };
        // Counts the posts of the restore notification. The observer writes to this fixture, so
        // its token is kept here beside the counter.
        notice = foundation::NotificationCenter::defaultCenter().addObserver(
            kOVLVideoPlaybackManagerRestoreFromPictureInPictureNotification, nullptr,
            [this](const foundation::Notification&) { ++notices; });
        first = entry(11, "harbour");
        play({first, entry(12, "glacier")});
        advance(0.5);
        engine->pictureInPictureController()->startPictureInPicture();
        advance(0.1);
    }
    void stop()
    {
        engine->pictureInPictureController()->stopPictureInPicture();
        advance(0.1);
    }

    int notices = 0;
    OVLPlaybackEntryRef first;
    foundation::NotificationToken notice;
};

TEST_F(PictureInPictureTest, AHostThatRestoresGetsThePlayerViewBack)
{
    // Set before stopping, because the delegate is asked between willStop and didStop.
    recorder.answerRestoration(true);
    stop();
    EXPECT_EQ(recorder.calls, (Calls{"willBeginVideo:11", "willStartPictureInPicture", "didStartPictureInPicture",
                                     "willStopPictureInPicture", "restoreVideoPlayerView", "didStopPictureInPicture"}));
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(engine->needsPictureInPictureRestoration());
    // Once the stop is complete the engine lets go of its controller, so a test that needs it
    // afterwards has to keep its own reference.
    EXPECT_EQ(engine->pictureInPictureController(), nullptr);
    EXPECT_EQ(engine->currentPlaybackEntry(), first);
}

TEST_F(PictureInPictureTest, WithoutAHostTheNotificationIsPostedOnceAndALaterDelegateRestores)
{
    auto controller = engine->pictureInPictureController();
    stop();
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(engine->needsPictureInPictureRestoration());
    // The stop is not finished while nobody has taken the view back, so the controller still
    // counts as active.
    EXPECT_TRUE(controller->isPictureInPictureActive());
    DelegateRecorder later;
    later.recordAll();
    later.answerRestoration(true);
    // Setting a delegate makes the engine ask again, so the recorder has to be ready before this
    // line. The remaining didStop goes to the new delegate, and no second notification is posted.
    engine->setDelegate(later.delegate);
    advance(0.1);
    EXPECT_EQ(later.calls, (Calls{"restoreVideoPlayerView", "didStopPictureInPicture"}));
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(controller->isPictureInPictureActive());
    EXPECT_FALSE(engine->needsPictureInPictureRestoration());
}

// Picture in picture is enough by itself here; no AirPlay route is set.
TEST_F(PictureInPictureTest, PictureInPictureTurnsOnRenderedInterstitials)
{
    EXPECT_TRUE(engine->shouldUseRenderedInterstitial());
    EXPECT_TRUE(engine->pipOrAirplayActive());
    recorder.answerRestoration(true);
    stop();
    EXPECT_FALSE(engine->pipOrAirplayActive());
}

// The identifier does not fit in 32 bits and has to appear in full in both the web address and the
// deep link.
TEST_F(EngineTest, TheHandOffActivityCarriesTheDeepLink)
{
    auto shown = entry(9'000'000'001, "aurora");
    play({shown});
    advance(0.5);
    auto activity = engine->userActivity();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->activityType(), "com.orvandelyte.channel.activity.videoplayer");
    EXPECT_EQ(activity->title, "The aurora hour");
    EXPECT_EQ(activity->webpageURL, "https://www.orvandelyte.example/videos/aurora/9000000001");
    EXPECT_EQ(activity->requiredUserInfoKeys, std::set<std::string>{kOVLUserActivityUserInfoDeepLink});
    const auto link = activity->userInfo.find(kOVLUserActivityUserInfoDeepLink);
    ASSERT_NE(link, activity->userInfo.end());
    EXPECT_EQ(link->second.asString(),
              "vodudozevivovorara://select?contentType=videoID&contentID=9000000001&source="
              "com.orvandelyte.channel.activity.videoplayer");
    // Continued on another device, the player pauses.
    ASSERT_TRUE(ui::UserActivity::notifyContinued(activity->identifier()));
    advance(0.1);
    EXPECT_EQ(engine->player()->rate(), 0.0f);
    // Unloading ends the activity. The local reference keeps the object alive, so it can still be
    // asked whether it is valid.
    engine->unloadEnqueuedData();
    EXPECT_FALSE(activity->isValid());
    EXPECT_EQ(engine->userActivity(), nullptr);
}

}  // namespace
}  // namespace ovl::test
