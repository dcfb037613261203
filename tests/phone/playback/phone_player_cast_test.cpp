// The phone player with a simulated cast receiver (real clock, loopback):
// casting from the current time, resuming locally after a disconnect,
// captions on the receiver, and the time labels while the receiver plays.
#include "services/playback/cast_media_information.h"
#include "tests/phone/playback/player_fixture.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/platform/foundation/skip_ahead.h"
#include "tools/cast-receiver/cast_receiver_process.h"
#include "tools/channel-service/channel_service_process.h"

namespace ovl::test {
namespace {

using bounded::runMainLoopUntil;

class PlayerCastTest : public PlayerTest {
protected:
    // The body runs after the base class constructor, so the discovery setting made here replaces
    // one made there.
    PlayerCastTest() : PlayerTest(false) { OVLCastDeviceController::setDiscoveryDirectoryForTesting(std::nullopt); }

    // A demo clip of the service, played locally by the simulated back-end
    // and on the receiver for real.
    void startPlaying()
    {
        media::SimulatedManifest clip;
        clip.duration = 20;
        present({video(501, "canyon", clip, "Nature", service.baseURL() + "/videos/clips/canyon-light/master.m3u8")});
        // Playback has begun once the interstitial is gone and the rate is above zero. A timeout
        // here ends this helper, not the calling test.
        ASSERT_TRUE(runMainLoopUntil(
            [&] { return !player->interstitialViewController() && player->player()->rate() > 0; }));
    }
    void connect()
    {
        // The receiver is started by the test's own call, so local playback comes first and
        // casting takes over from it.
        receiver = std::make_unique<cast_receiver::CastReceiverProcess>(std::vector<std::string>{
            "--id", "den-1", "--name", "Den", "--applications", OVLCastDeviceController::kDefaultApplicationID});
        cast->setApplicationID(OVLCastDeviceController::kDefaultApplicationID);
        // Status 1 tells that a receiver has been found. Waiting for it is what makes front()
        // valid below, as that call needs a list that is not empty.
        ASSERT_TRUE(runMainLoopUntil([&] { return cast->status() == 1; })) << "no receiver found";
        cast->connectToDevice(cast->devices().front());
        ASSERT_TRUE(runMainLoopUntil([&] { return cast->status() == 3; })) << "not connected";
    }
    // The receiver can report playing before it has moved to the requested start time. Leaving out
    // that initial seek keeps tests from reading a position that is not settled yet.
    bool receiverPlaying() const
    {
        return cast->playerState() == static_cast<int>(sdk::CastPlayerState::Playing) && !cast->isPerformingInitialCastSeek();
    }
    // Gives an empty list both when no status has arrived and when no track is active, so a test
    // expecting empty must first know that the receiver is playing.
    std::vector<std::int64_t> activeTracks() const
    {
        const auto& status = cast->mediaControlChannel()->mediaStatus();
        return status ? status->activeTrackIDs : std::vector<std::int64_t>{};
    }
    // The audio track comes first on purpose of the check: choosing captions must pick the text
    // track 7 and not simply the first entry, 3.
    sdk::CastMediaInformation captionedMedia() const
    {
        auto media = castMediaInformationForVideoModel(*videos.front());
        media.mediaTracks = {{3, "", "audio/mp4", "Stereo", "en"}, {7, "captions/en.vtt", "text/vtt", "English", "en"}};
        return media;
    }

    // The service is declared before the receiver and so outlives it at the end, as members are
    // destroyed in reverse. The receiver stays null until connect() is called.
    channel_service::ChannelServiceProcess service;
    std::unique_ptr<cast_receiver::CastReceiverProcess> receiver;
};

TEST_F(PlayerCastTest, ConnectingCastsFromTheCurrentTimeAndDisconnectingResumesFromTheReceiver)
{
    startPlaying();
    ASSERT_TRUE(runMainLoopUntil([&] { return player->currentPlaybackTime() >= 3; }));
    connect();
    ASSERT_TRUE(runMainLoopUntil([&] { return receiverPlaying(); }));
    // The phone had played at least 3 s, so 2.5 leaves half a second of tolerance while still
    // ruling out a start from the beginning.
    EXPECT_GE(cast->streamPosition(), 2.5) << "the receiver starts where the phone was";
    EXPECT_EQ(player->player()->rate(), 0.0f) << "only the receiver plays";
    EXPECT_TRUE(player->isPlaying()) << "playing follows the receiver";
    EXPECT_FALSE(player->videoPlaybackControlsView()->skipBackButton()->isEnabled());
    EXPECT_EQ(player->idleTextLabel()->text(), "Playing via Den");
    const double localTime = player->currentPlaybackTime();

    // Lets the receiver run at least 2 s past the phone's time. The tolerance below is 1.5 s, so
    // resuming at the old local time would fail: with 3.2 on the phone and 5.2 on the receiver,
    // 3.7 to 6.7 is accepted.
    ASSERT_TRUE(runMainLoopUntil([&] { return cast->streamPosition() >= localTime + 2; }));
    const double receiverTime = cast->streamPosition();
    cast->disconnectFromDevice();
    ASSERT_TRUE(runMainLoopUntil([&] { return cast->status() < 2 && player->player()->rate() > 0; }));
    EXPECT_NEAR(player->currentPlaybackTime(), receiverTime, 1.5) << "local playback resumes from the receiver";
    EXPECT_TRUE(player->videoPlaybackControlsView()->controlsEnabled());
}

TEST_F(PlayerCastTest, CaptionsReachTheReceiverOnceItPublishesItsTracks)
{
    startPlaying();
    connect();
    ASSERT_TRUE(runMainLoopUntil([&] { return receiverPlaying(); }));
    // Index 1 chooses captions and index 0, used further down, turns them off.
    player->selectLegibleMediaOptionAtIndex(1);
    // The receiver has published no tracks: the choice waits, asking again.
    bounded::skipAhead(1.0);
    EXPECT_TRUE(activeTracks().empty());
    ASSERT_TRUE(cast->loadMedia(captionedMedia(), 0, true));
    // No second choice is made after the media with tracks is loaded, so the earlier one has to be
    // applied by the waiting retry. Exactly 7 is expected, which leaves the audio track 3 out.
    ASSERT_TRUE(runMainLoopUntil([&] { return activeTracks() == std::vector<std::int64_t>{7}; }))
        << "the waiting choice adds the first text track";
    player->selectLegibleMediaOptionAtIndex(0);
    ASSERT_TRUE(runMainLoopUntil([&] { return activeTracks().empty(); })) << "captions off removes every text track";
}

TEST_F(PlayerCastTest, CaptionPollingGivesUpAfterFiveSecondsWithoutTracks)
{
    startPlaying();
    connect();
    ASSERT_TRUE(runMainLoopUntil([&] { return receiverPlaying(); }));
    player->selectLegibleMediaOptionAtIndex(1);
    // Every ask of the five seconds, at once: none finds tracks.
    bounded::skipAhead(OVLBaseVideoPlayerViewController::kCastTrackAttempts *
                           OVLBaseVideoPlayerViewController::kCastRetryDelay + 0.5);
    // The skipped time is the number of attempts times their delay, plus half a second, so the
    // last attempt lies in the past before the tracks first appear.
    ASSERT_TRUE(cast->loadMedia(captionedMedia(), 0, true));
    ASSERT_TRUE(runMainLoopUntil([&] { return receiverPlaying(); }));
    // The condition is never true, so the loop runs for the full 1.5 s. That gives a retry still
    // waiting the chance to act, without which an empty list would prove little.
    foundation::RunLoop::main().runUntil([] { return false; }, 1.5);
    EXPECT_TRUE(activeTracks().empty()) << "a choice made more than 5 s ago is not applied any more";
}

// Uses the plain player fixture and calls the receiver callback directly, so exact times can be
// given without a receiver process.
TEST_F(PlayerTest, ReceiverUpdatesShowItsTimesWhenTheLocalDurationIsGone)
{
    // Loads the view first, since the update writes to its labels.
    player->view();
    // At 30 of 120 seconds, 90 remain, which reads 01:30.
    player->castDeviceControllerDidUpdatePlayerState(static_cast<int>(sdk::CastPlayerState::Playing), 30, 120);
    EXPECT_EQ(playhead(), "00:30");
    EXPECT_EQ(remaining(), "01:30") << "the receiver's length stands in for the local one";
    // A position of zero counts as unknown, so the remaining time falls back to 00:00 and does not
    // show the full 02:00.
    player->castDeviceControllerDidUpdatePlayerState(static_cast<int>(sdk::CastPlayerState::Playing), 0, 120);
    EXPECT_EQ(playhead(), "00:00");
    EXPECT_EQ(remaining(), "00:00") << "no usable position";
    EXPECT_FALSE(player->videoPlaybackControlsView()->volumeButton()->isEnabled());
}

}  // namespace
}  // namespace ovl::test
