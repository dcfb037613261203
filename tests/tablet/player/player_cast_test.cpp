// The tablet player with the cast receiver simulator (real clock, loopback,
// the demo service's streams decoded on both sides): the cast button's
// receiver list, a video handed to the receiver from where it was and taken
// back from where the receiver got to, and a connection the receiver refuses.
#include <cmath>

#include "platform/sdk/cast_device_manager.h"
#include "services/playback/cast_configuration_view_controller.h"
#include "tests/tablet/player/player_demo_fixture.h"
#include "tools/cast-receiver/cast_receiver_process.h"
#include "tools/channel-service/catalogue.h"

namespace {

using bounded::runMainLoopUntil;

// Adds a receiver running as a process of its own to the demo player. The tests share a course:
// start both sides, open the list with the cast button, pick the receiver, then wait on the state
// of the shared cast controller. Status 3 with a playing state means the receiver has the video,
// and a status below 2 means the tablet is no longer connected.
class PlayerCastTest : public PlayerDemoTest {
protected:
    PlayerCastTest()
    {
        // The cast controller is shared by the whole process, so each test begins with a new one
        // and none of the last test's connection.
        ovl::OVLCastDeviceController::resetSharedInstance();
        ovl::OVLCastDeviceController::setDiscoveryDirectoryForTesting(std::nullopt);
    }
    // The order matters. Disconnecting and closing the player come before the receiver stops,
    // because a receiver that vanishes during a connection makes the tablet take the video back
    // and play it. This runs before the base destructor closes the stage.
    ~PlayerCastTest() override
    {
        if (cast()->deviceManager()) cast()->disconnectFromDevice();
        player->close();
        receiver.reset();
        ovl::OVLCastDeviceController::resetSharedInstance();
    }
    static std::shared_ptr<ovl::OVLCastDeviceController> cast() { return ovl::OVLCastDeviceController::sharedInstance(); }

    // The demo service's 20 s clip, playing locally.
    void startPlaying()
    {
        startPlaying(video(100300, "Canyon Light", service.baseURL() + "/videos/clips/canyon-light/master.m3u8"));
    }
    // Returns once the interstitial is gone and the movie plays, so callers can read positions at
    // once. A lineup of one video keeps other entries out of the test.
    void startPlaying(Video* shown)
    {
        OVL::Data::PlaylistGroup group;
        group.videos = {shown};
        player->play({group}, "Featured", "Watch Our Videos", 0, 0);
        ASSERT_TRUE(runMainLoopUntil([&] {
            return controller() && !controller()->interstitialViewController() && controller()->moviePlayer()->isPlaying();
        }));
    }
    void startReceiver(std::vector<std::string> extra = {})
    {
        // The receiver offers the application the controller asks for by default; extra flags are
        // appended after these.
        std::vector<std::string> flags{"--id", "den-1", "--name", "Den", "--applications",
                                       ovl::OVLCastDeviceController::kDefaultApplicationID};
        flags.insert(flags.end(), extra.begin(), extra.end());
        receiver = std::make_unique<cast_receiver::CastReceiverProcess>(flags);
        ASSERT_TRUE(runMainLoopUntil([&] { return cast()->status() == 1; })) << "no receiver found";
    }
    // Picks the receiver in the list the cast button opened (this device is the first row).
    void pickReceiver()
    {
        auto list = std::dynamic_pointer_cast<ovl::OVLCastConfigurationViewController>(
            controller()->castPopover()->contentViewController());
        ASSERT_TRUE(list);
        // Exactly two rows, so row 1 can be nothing but the receiver started by this test.
        ASSERT_EQ(list->numberOfRows(), 2);
        list->didSelectRow(*list->tableView(), 1);
    }
    // The initial seek must be over too; before that, the reported position need not be the one
    // the video was handed over at.
    bool receiverPlaying() const
    {
        return cast()->status() == 3 && cast()->playerState() == static_cast<int>(sdk::CastPlayerState::Playing) &&
               !cast()->isPerformingInitialCastSeek();
    }
    bool controlsEnabled() const { return controller()->videoControls()->controlsEnabled(); }
    // A video of the demo catalogue that lasts at least `seconds`, streamed
    // by the service for as long as the catalogue says.
    Video* catalogueVideoOfAtLeast(double seconds)
    {
        const auto catalogue = channel_service::generateCatalogue({});
        for (const auto& entry : catalogue.videos) {
            // The catalogue counts in milliseconds: 90 s asks for at least 90000.
            if (entry.disabled || entry.durationMilliseconds < seconds * 1000) continue;
            if (!demo_videos::demoClipForVideo(entry.id).hasVideo) continue;
            Video* found = video(entry.id, entry.title);
            // The row made by video() has no duration, so it is set here from the catalogue.
            // Without a match the function returns null, which the caller has to check.
            found->duration = entry.durationMilliseconds;
            return found;
        }
        return nullptr;
    }
    // The local player's time once a seek there has ended.
    double seekLocally(double seconds)
    {
        // The seek ends asynchronously, so the time is read after its completion handler has run.
        bool landed = false;
        controller()->moviePlayer()->setCurrentPlaybackTime(seconds, [&](bool) { landed = true; });
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns
        // a double.
        EXPECT_TRUE(runMainLoopUntil([&] { return landed; })) << "the seek to " << seconds << " s never ended";
        return controller()->moviePlayer()->currentPlaybackTime();
    }

    // Null until startReceiver() is called.
    std::unique_ptr<cast_receiver::CastReceiverProcess> receiver;
};

TEST_F(PlayerCastTest, AVideoGoesToTheReceiverFromWhereItWasAndComesBackFromWhereTheReceiverGotTo)
{
    startReceiver();
    startPlaying();
    auto movie = controller()->moviePlayer();
    // Four seconds in, a receiver that wrongly started at 0 is told apart from one that took over
    // the position.
    ASSERT_TRUE(runMainLoopUntil([&] { return movie->currentPlaybackTime() >= 4; }));
    ASSERT_TRUE(controller()->castButton());
    EXPECT_FALSE(controller()->castButton()->isHidden()) << "a receiver is there";
    controller()->castButton()->sendActions(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(controller()->castPopover() && controller()->castPopover()->isPopoverVisible());
    EXPECT_EQ(controller()->castPopover()->popoverContentSize, (ui::Size{320, 210}));
    EXPECT_FALSE(movie->isPlaying()) << "the list pauses the video";
    // Read after the list has paused the video, so it stays put however long the picking takes.
    const double handedAt = movie->currentPlaybackTime();
    pauseFor(0.5);
    screenshot("tablet-player-cast-picker.png");

    pickReceiver();
    ASSERT_TRUE(runMainLoopUntil([&] { return receiverPlaying(); })) << "the receiver never plays";
    ASSERT_TRUE(cast()->mediaInformation());
    EXPECT_EQ(cast()->mediaInformation()->contentID, service.baseURL() + "/videos/clips/canyon-light/master.m3u8");
    EXPECT_EQ(cast()->mediaInformation()->metadata.stringForKey(sdk::kCastMetadataKeyTitle), "Canyon Light");
    // With a handover at 4.0 s the receiver must stand between 3.75 and 7.0 s; the room above is
    // for what it played before this check.
    EXPECT_GE(cast()->streamPosition(), handedAt - 0.25) << "the receiver starts where the tablet was";
    EXPECT_LT(cast()->streamPosition(), handedAt + 3);
    EXPECT_EQ(engine->player()->rate(), 0.0f) << "only the receiver plays";
    EXPECT_EQ(controller()->screenMode(), OVL::ScreenMode::Basic);
    ASSERT_TRUE(runMainLoopUntil([&] { return controlsEnabled(); })) << "the controls follow the playing receiver";
    EXPECT_FALSE(controller()->videoControls()->skipBackButton()->isEnabled());
    EXPECT_FALSE(controller()->videoControls()->volumeButton()->isEnabled());
    ASSERT_TRUE(runMainLoopUntil([&] { return controller()->videoControls()->timeRemainingLabel()->text() != "--:--"; }))
        << "the control bar shows no time while the receiver plays";
    pauseFor(0.5);
    screenshot("tablet-player-casting.png");

    // Lets the receiver get clearly ahead. Handed over at 4 s and taken back at 7 s, the video
    // must resume at 5.5 s or later, so falling back to the handover position would fail.
    ASSERT_TRUE(runMainLoopUntil([&] { return cast()->streamPosition() >= handedAt + 3; }));
    // Read before disconnecting, while the receiver still reports it.
    const double receiverAt = cast()->streamPosition();
    cast()->disconnectFromDevice();
    ASSERT_TRUE(runMainLoopUntil([&] { return cast()->status() < 2 && engine->player()->rate() > 0; }))
        << "local playback does not resume";
    EXPECT_NEAR(movie->currentPlaybackTime(), receiverAt, 1.5) << "it resumes where the receiver was";
    EXPECT_TRUE(controlsEnabled());
}

// The receiver's own reports: where it stood and whether it played when the
// load had been answered, and where it stood when the tablet let go.
TEST_F(PlayerCastTest, ConnectingAtFortyTwoSecondsLoadsThereWithAutoplayAndADisconnectAtSixtyResumesThere)
{
    // Both positions used below, 42 s and 60 s, have to lie inside the video.
    Video* feature = catalogueVideoOfAtLeast(90);
    ASSERT_TRUE(feature) << "the demo catalogue has no video of 90 s";
    startReceiver();
    startPlaying(feature);
    auto movie = controller()->moviePlayer();
    movie->pause();
    EXPECT_DOUBLE_EQ(seekLocally(42.0), 42.0);
    std::vector<sdk::CastMediaStatus> statuses;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        ovl::kCastMediaStatusChange, nullptr, [&](const foundation::Notification&) {
            const auto& channel = cast()->mediaControlChannel();
            // Reports without media are skipped, so the first one kept is the receiver's first
            // word on the loaded video. They are copied because the channel's status changes as
            // playback goes on.
            if (channel && channel->mediaStatus() && channel->mediaStatus()->mediaInformation)
                statuses.push_back(*channel->mediaStatus());
        });

    controller()->castButton()->sendActions(ui::ControlEventTouchUpInside);
    pickReceiver();
    ASSERT_TRUE(runMainLoopUntil([&] { return receiverPlaying(); })) << "the receiver never plays";
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.front().mediaInformation->contentID, feature->videoURL);
    // Checked on the first report and not on the current position, which has run on since.
    EXPECT_NEAR(statuses.front().streamPosition, 42.0, 0.05) << "the receiver did not load at 42 s";
    // The local video was paused before the handover, so a playing or buffering receiver shows
    // that the load itself asked for playback.
    EXPECT_TRUE(statuses.front().playerState == sdk::CastPlayerState::Buffering ||
                statuses.front().playerState == sdk::CastPlayerState::Playing)
        << "the load did not ask the receiver to play";
    EXPECT_EQ(engine->player()->rate(), 0.0f);

    // The viewer pauses the receiver and moves it to 60 s.
    movie->pause();
    // The pause was given to the tablet's movie player; while casting it reaches the receiver, as
    // does the seek below.
    ASSERT_TRUE(runMainLoopUntil([&] { return cast()->playerState() == static_cast<int>(sdk::CastPlayerState::Paused); }));
    movie->setCurrentPlaybackTime(60.0);
    // The receiver is paused, so once the seek has landed its position stays at 60 s and can be
    // compared closely.
    ASSERT_TRUE(runMainLoopUntil([&] { return !cast()->isSeeking() && std::abs(cast()->streamPosition() - 60.0) < 0.05; }))
        << "the receiver never reached 60 s";
    cast()->disconnectFromDevice();
    ASSERT_TRUE(runMainLoopUntil([&] { return cast()->status() < 2 && engine->player()->rate() > 0; }))
        << "local playback does not resume";
    // The half second of tolerance rules out a return to 42 s, where the tablet had handed over.
    EXPECT_NEAR(movie->currentPlaybackTime(), 60.0, 0.5) << "it does not resume where the receiver was";
    EXPECT_TRUE(controlsEnabled());
}

TEST_F(PlayerCastTest, TheControlsComeBackWhenTheReceiverRefusesTheConnection)
{
    // The receiver is found and listed as usual, but turns down the application when the tablet
    // connects.
    startReceiver({"--refuse-applications"});
    startPlaying();
    controller()->castButton()->sendActions(ui::ControlEventTouchUpInside);
    pickReceiver();
    // This wait has to come first. The status is already 1 from finding the receiver, so the next
    // wait could otherwise pass before the connection was even tried.
    ASSERT_TRUE(runMainLoopUntil([&] { return !controlsEnabled(); })) << "connecting disables the controls";
    ASSERT_TRUE(runMainLoopUntil([&] { return cast()->status() == 1; })) << "the refused connection never ends";
    ASSERT_TRUE(runMainLoopUntil([&] { return controlsEnabled(); })) << "the controls stay disabled";
    // Opening the list paused the video, so playback is asked for again to show that the tablet
    // still can.
    controller()->moviePlayer()->play();
    ASSERT_TRUE(runMainLoopUntil([&] { return engine->player()->rate() > 0; })) << "the tablet cannot play again";
}

TEST_F(PlayerCastTest, AReceiverThatGoesAwayHandsTheVideoBackWhereItWas)
{
    startReceiver();
    startPlaying();
    controller()->castButton()->sendActions(ui::ControlEventTouchUpInside);
    pickReceiver();
    // At 3 s or more, the tolerance of 2 s below still fails a video that restarts from 0.
    ASSERT_TRUE(runMainLoopUntil([&] { return receiverPlaying() && cast()->streamPosition() >= 3; }));
    const double receiverAt = cast()->streamPosition();
    // Ends the process without a disconnect from the tablet, so the controller has to notice the
    // loss by itself.
    receiver->stop();
    ASSERT_TRUE(runMainLoopUntil([&] { return cast()->status() < 2 && engine->player()->rate() > 0; }))
        << "local playback does not resume after the drop";
    EXPECT_NEAR(controller()->moviePlayer()->currentPlaybackTime(), receiverAt, 2.0);
    EXPECT_TRUE(controlsEnabled());
}

}  // namespace
