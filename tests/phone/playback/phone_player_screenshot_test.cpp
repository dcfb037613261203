// The phone player headless against the demo service with real decoding:
// screenshots at the interstitial, mid-video with the controls shown, and
// with captions on (written next to the test binary, for a person to look at).
#include <filesystem>

#include "platform/foundation/user_defaults.h"
#include "platform/media/media_backend.h"
#include "platform/ui/renderer.h"
#include "tests/phone/playback/player_fixture.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tools/channel-service/channel_service_process.h"
#include "tools/demo-videos/demo_clips.h"

namespace ovl::test {
namespace {

using bounded::runMainLoopUntil;

// Lets animations end before a picture (the pictures only: no assertion
// depends on it).
void pauseFor(double seconds)
{
    foundation::RunLoop::main().runUntil([] { return false; }, seconds);
}

class PlayerScreenshotTest : public PlayerTest {
protected:
    PlayerScreenshotTest() : PlayerTest(false) { media::setMediaBackend(nullptr); }

    // The first demo video whose clip has pictures and captions.
    static std::int64_t captionedVideoIdentifier()
    {
        for (std::int64_t id = 100000; id < 100200; ++id) {
            const auto& clip = demo_videos::demoClipForVideo(id);
            if (clip.hasVideo && !clip.subtitles.empty() && clip.seconds >= 10) return id;
        }
        return 0;
    }
    void screenshot(const std::string& name)
    {
        window->layoutIfNeeded();
        auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        auto image = ui::Renderer::renderImage(*window->layer(), 2);
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->writePng(folder / name));
    }

    channel_service::ChannelServiceProcess service;
};

TEST_F(PlayerScreenshotTest, ADemoVideoPlaysAfterItsInterstitialWithControlsAndCaptions)
{
    const auto id = captionedVideoIdentifier();
    ASSERT_NE(id, 0);
    foundation::UserDefaults::standard().setBool(kOVLClosedCaptioningEnabledKey, true);
    const auto address = service.baseURL() + "/videos/" + std::to_string(id) + "/master.m3u8";
    auto clip = video(id, "Harbour Lights", {}, "Nature", address);
    present({clip});
    ASSERT_TRUE(runMainLoopUntil([&] { return player->interstitialViewController() != nullptr; }));
    pauseFor(1.5);
    screenshot("player-interstitial.png");

    ASSERT_TRUE(runMainLoopUntil(
        [&] { return !player->interstitialViewController() && player->player()->rate() > 0; }));
    ASSERT_TRUE(runMainLoopUntil([&] { return player->currentPlaybackTime() > 2.5; }));
    player->showAuxillaryUI();
    EXPECT_TRUE(runMainLoopUntil([&] { return playhead() != "00:00"; }));
    pauseFor(0.5);
    EXPECT_TRUE(player->videoPlaybackControlsView()->showClosedCaptioningButton()) << "the clip has captions";
    ASSERT_TRUE(player->playerItem()->selectedLegibleOption()) << "the stored preference turns them on";
    screenshot("player-playing-controls.png");

    player->hideAuxillaryUI();
    ASSERT_TRUE(runMainLoopUntil([&] { return !player->playerItem()->currentCaption().empty(); }));
    pauseFor(0.4);
    screenshot("player-captions.png");
}

}  // namespace
}  // namespace ovl::test
