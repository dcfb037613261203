// The tablet player headless against the demo service with real decoding: a
// lineup of demo videos opens over the root controller, its interstitial
// plays, the video plays with moving frames, the controls hide and come
// back on a tap, back leaves; a video whose address fails ends in the one
// error alert. Screenshots are written next to the test binary for a person
// to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/application_state.h"
#include "platform/foundation/user_defaults.h"
#include "platform/media/external_output.h"
#include "platform/media/media_backend.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/renderer.h"
#include "platform/ui/resource_directory.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "services/playback/queue_player_tools.h"
#include "tablet/data/globals.h"
#include "tablet/player/video_player.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/services/data/data_test_environment.h"
#include "tools/channel-service/channel_service_process.h"
#include "tools/demo-videos/demo_clips.h"
#include "tests/tablet/player/player_demo_fixture.h"

namespace {

using bounded::runMainLoopUntil;

TEST_F(PlayerDemoTest, ADemoVideoPlaysAfterItsInterstitialAndBackLeaves)
{
    const std::int64_t first = pictureVideoIdentifier(0);
    const std::int64_t second = pictureVideoIdentifier(1);
    ASSERT_NE(second, 0);
    OVL::Data::PlaylistGroup group;
    group.videos = {video(first, "Harbour Lights at Dusk"), video(second, "The Salt Marsh in Spring")};
    player->play({group}, "Featured", "Watch Our Videos", 0, 0);
    ASSERT_TRUE(runMainLoopUntil([&] { return controller() && controller()->interstitialViewController(); }));
    pauseFor(1.5);
    screenshot("tablet-player-interstitial.png");

    auto movie = controller()->moviePlayer();
    ASSERT_TRUE(runMainLoopUntil([&] { return !controller()->interstitialViewController() && movie->isPlaying(); }));
    ASSERT_TRUE(runMainLoopUntil([&] { return movie->currentPlaybackTime() > 1.5; }));
    const auto before = videoPicture();
    ASSERT_TRUE(runMainLoopUntil([&] { return movie->currentPlaybackTime() > 2.5; }));
    const auto after = videoPicture();
    ASSERT_TRUE(before && after);
    EXPECT_GT(differingSamples(*before, *after), 10) << "the video's frames do not move";

    movie->showAuxillaryUI();
    pauseFor(0.5);
    screenshot("tablet-player-playing-controls.png");
    auto controls = movie->videoPlaybackControlsView();
    // Hidden once faded out and no longer taking touches.
    ASSERT_TRUE(runMainLoopUntil([&] { return controls->alpha() == 0 && !controls->isUserInteractionEnabled(); }))
        << "the controls never hide";
    movie->handleTapGestureRecognizer();
    ASSERT_TRUE(runMainLoopUntil([&] { return controls->alpha() == 1; })) << "a tap does not bring the controls back";
    controller()->chromeTriggered(OVL::ChromeTrigger::SingleTap);
    EXPECT_EQ(controller()->screenMode(), OVL::ScreenMode::HalfScreen);
    screenshot("tablet-player-chrome-hidden.png");

    controller()->backButton()->sendActions(ui::ControlEventTouchUpInside);
    EXPECT_EQ(messages, std::vector<std::string>{OVL::hideVideoMessage});
    EXPECT_TRUE(runMainLoopUntil([&] { return !controller() && root->view()->subviews().empty(); }));
    EXPECT_EQ(engine->player()->rate(), 0.0f);
}

TEST_F(PlayerDemoTest, AVideoWhoseAddressFailsEndsInOneErrorAlert)
{
    OVL::Data::PlaylistGroup group;
    group.videos = {video(100001, "The Missing Reel", service.baseURL() + "/videos/none/master.m3u8")};
    player->play({group}, "Featured", "Watch Our Videos", 0, 0);
    ASSERT_TRUE(runMainLoopUntil([&] { return controller() && controller()->failureAlert(); }));
    pauseFor(0.8);
    EXPECT_EQ(ui::AlertView::visibleAlertViews().size(), 1u);
    screenshot("tablet-player-error-alert.png");
    controller()->failureAlert()->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(messages, std::vector<std::string>{OVL::hideVideoMessage});
}

TEST_F(PlayerDemoTest, TheFirstFavouriteShowsTheHintUnderTheHeart)
{
    foundation::UserDefaults::standard().removeObjectForKey(OVL::OVLMovieController::kFavoritesLinkShownKey);
    OVL::Data::PlaylistGroup group;
    group.videos = {video(pictureVideoIdentifier(0), "Harbour Lights at Dusk")};
    player->play({group}, "Featured", "Watch Our Videos", 0, 0);
    ASSERT_TRUE(runMainLoopUntil([&] { return controller() && !controller()->interstitialViewController(); }));
    controller()->shareView()->favoriteButton->sendActions(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(runMainLoopUntil([&] { return controller()->favBlock()->alpha() == 1; })) << "no hint";
    EXPECT_TRUE(controller()->shareView()->isFavorite());
    pauseFor(0.6);
    screenshot("tablet-player-favourites-hint.png");
}

}  // namespace
