// The tablet player with the cast receiver simulator (real clock, loopback,
// the demo service's clip decoded on both sides): the cast button's receiver
// list, a video handed to the receiver from where it was and taken back from
// where the receiver got to, and a connection the receiver refuses.
#include "platform/sdk/cast_device_manager.h"
#include "services/playback/cast_configuration_view_controller.h"
#include "tests/tablet/player/player_demo_fixture.h"
#include "tools/cast-receiver/cast_receiver_process.h"

namespace {

using bounded::runMainLoopUntil;

class PlayerCastTest : public PlayerDemoTest {
protected:
    PlayerCastTest()
    {
        ovl::OVLCastDeviceController::resetSharedInstance();
        ovl::OVLCastDeviceController::setDiscoveryDirectoryForTesting(std::nullopt);
    }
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
        OVL::Data::PlaylistGroup group;
        group.videos = {video(100300, "Canyon Light", service.baseURL() + "/videos/clips/canyon-light/master.m3u8")};
        player->play({group}, "Featured", "Watch Our Videos", 0, 0);
        ASSERT_TRUE(runMainLoopUntil([&] {
            return controller() && !controller()->interstitialViewController() && controller()->moviePlayer()->isPlaying();
        }));
    }
    void startReceiver(std::vector<std::string> extra = {})
    {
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
        ASSERT_EQ(list->numberOfRows(), 2);
        list->didSelectRow(*list->tableView(), 1);
    }
    bool receiverPlaying() const
    {
        return cast()->status() == 3 && cast()->playerState() == static_cast<int>(sdk::CastPlayerState::Playing) &&
               !cast()->isPerformingInitialCastSeek();
    }
    bool controlsEnabled() const { return controller()->videoControls()->controlsEnabled(); }

    std::unique_ptr<cast_receiver::CastReceiverProcess> receiver;
};

TEST_F(PlayerCastTest, AVideoGoesToTheReceiverFromWhereItWasAndComesBackFromWhereTheReceiverGotTo)
{
    startReceiver();
    startPlaying();
    auto movie = controller()->moviePlayer();
    ASSERT_TRUE(runMainLoopUntil([&] { return movie->currentPlaybackTime() >= 4; }));
    ASSERT_TRUE(controller()->castButton());
    EXPECT_FALSE(controller()->castButton()->isHidden()) << "a receiver is there";
    controller()->castButton()->sendActions(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(controller()->castPopover() && controller()->castPopover()->isPopoverVisible());
    EXPECT_EQ(controller()->castPopover()->popoverContentSize, (ui::Size{320, 210}));
    EXPECT_FALSE(movie->isPlaying()) << "the list pauses the video";
    const double handedAt = movie->currentPlaybackTime();
    pauseFor(0.5);
    screenshot("tablet-player-cast-picker.png");

    pickReceiver();
    ASSERT_TRUE(runMainLoopUntil([&] { return receiverPlaying(); })) << "the receiver never plays";
    ASSERT_TRUE(cast()->mediaInformation());
    EXPECT_EQ(cast()->mediaInformation()->contentID, service.baseURL() + "/videos/clips/canyon-light/master.m3u8");
    EXPECT_EQ(cast()->mediaInformation()->metadata.stringForKey(sdk::kCastMetadataKeyTitle), "Canyon Light");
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

    ASSERT_TRUE(runMainLoopUntil([&] { return cast()->streamPosition() >= handedAt + 3; }));
    const double receiverAt = cast()->streamPosition();
    cast()->disconnectFromDevice();
    ASSERT_TRUE(runMainLoopUntil([&] { return cast()->status() < 2 && engine->player()->rate() > 0; }))
        << "local playback does not resume";
    EXPECT_NEAR(movie->currentPlaybackTime(), receiverAt, 1.5) << "it resumes where the receiver was";
    EXPECT_TRUE(controlsEnabled());
}

TEST_F(PlayerCastTest, TheControlsComeBackWhenTheReceiverRefusesTheConnection)
{
    startReceiver({"--refuse-applications"});
    startPlaying();
    controller()->castButton()->sendActions(ui::ControlEventTouchUpInside);
    pickReceiver();
    ASSERT_TRUE(runMainLoopUntil([&] { return !controlsEnabled(); })) << "connecting disables the controls";
    ASSERT_TRUE(runMainLoopUntil([&] { return cast()->status() == 1; })) << "the refused connection never ends";
    ASSERT_TRUE(runMainLoopUntil([&] { return controlsEnabled(); })) << "the controls stay disabled";
    controller()->moviePlayer()->play();
    ASSERT_TRUE(runMainLoopUntil([&] { return engine->player()->rate() > 0; })) << "the tablet cannot play again";
}

TEST_F(PlayerCastTest, AReceiverThatGoesAwayHandsTheVideoBackWhereItWas)
{
    startReceiver();
    startPlaying();
    controller()->castButton()->sendActions(ui::ControlEventTouchUpInside);
    pickReceiver();
    ASSERT_TRUE(runMainLoopUntil([&] { return receiverPlaying() && cast()->streamPosition() >= 3; }));
    const double receiverAt = cast()->streamPosition();
    receiver->stop();
    ASSERT_TRUE(runMainLoopUntil([&] { return cast()->status() < 2 && engine->player()->rate() > 0; }))
        << "local playback does not resume after the drop";
    EXPECT_NEAR(controller()->moviePlayer()->currentPlaybackTime(), receiverAt, 2.0);
    EXPECT_TRUE(controlsEnabled());
}

}  // namespace
