#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/application_state.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/media/external_output.h"
#include "platform/media/simulated_backend.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/resource_directory.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "services/playback/queue_player_tools.h"
#include "tablet/data/image_names.h"
#include "tablet/player/thumbnail_downloads.h"
#include "tablet/player/video_player.h"
#include "tests/tablet/player/player_stage.h"
#include "tests/services/data/data_test_environment.h"
#include "tests/tablet/player/lineup_fixture.h"

// The tablet player scene over a root controller in a 1024 × 768 window, on
// its own engine over the simulated back-end and the virtual clock; the
// messages it sends the main view are recorded.
class VideoPlayerTest : public ::testing::Test {
protected:
    VideoPlayerTest()
    {
        // The first video opens the lineup drawer, which fetches its stills:
        // nothing listens there, so each fails at once on loopback.
        OVL::Data::setCatalogueImageBase("http://127.0.0.1:9/site/image-bin/images/");
        stage.open(backend, [this](const std::string& message, const lm::Dictionary& dictionary) {
            messages.push_back(message);
            scenes.push_back(dictionary.has("scene") ? dictionary.getInt("scene") : -1);
        });
    }
    ~VideoPlayerTest() override
    {
        // The drawer's stills are let go, and what their ends post to the
        // main queue runs while this test's clock and player still stand.
        player->close();
        OVL::cancelImageDownloads();
        for (int i = 0; i < 10; ++i) advance(0.1);
        stage.close();
        OVL::Data::setCatalogueImageBase("");
    }

    // Every entry of the lineup plays a 4 s stream unless the test gives its video another.
    void play(const OVL::PlayerLineup& lineup, int group, int video, const std::string& from = "Watch Our Videos")
    {
        for (const auto& entry : lineup.playbackEntries()) {
            media::SimulatedManifest manifest;
            manifest.duration = 4;
            if (auto special = manifests.find(entry->videoIdentifier); special != manifests.end())
                manifest = special->second;
            backend->addAsset(entry->contentURL->absoluteString(), manifest);
        }
        player->play(lineup.groups(), "Featured", from, group, video);
        window->layoutIfNeeded();
    }
    // The lineup of 3 and 2 videos of a minute each, from its first video once its interstitial has gone.
    void playMinuteLongThreeAndTwo()
    {
        const OVL::PlayerLineup lineup = fixture.threeAndTwo();
        for (const auto& entry : lineup.playbackEntries()) manifests[entry->videoIdentifier].duration = 60;
        play(lineup, 0, 0);
        passInterstitial();
    }
    // A one-video lineup whose video fails 1 s in, once its interstitial has gone.
    void playFailingVideo()
    {
        media::SimulatedManifest failing;
        failing.duration = 6;
        failing.failsAt = 1.0;
        manifests[51] = failing;
        play(OVL::PlayerLineup({LineupFixture::group({fixture.video(51, "The Broken Signal")})}), 0, 0);
        passInterstitial();
    }
    void advance(double seconds) { foundation::RunLoop::main().advance(seconds); }
    // Runs the clock until the interstitial has come and gone (at most 20 s).
    void passInterstitial()
    {
        for (int i = 0; i < 200 && !controller()->interstitialViewController(); ++i) advance(0.1);
        ASSERT_TRUE(controller()->interstitialViewController()) << "no interstitial came";
        for (int i = 0; i < 200 && controller()->interstitialViewController(); ++i) advance(0.1);
        advance(0.5);
    }
    const std::shared_ptr<OVL::OVLMovieController>& controller() const { return player->currentController(); }
    std::int64_t currentIdentifier() const
    {
        return engine->currentPlaybackEntry() ? engine->currentPlaybackEntry()->videoIdentifier : 0;
    }
    double playerTime() const { return engine->player()->currentTime().seconds(); }

    ovl::test::DataTestEnvironment environment;
    foundation::ScopedVirtualTime clock;
    std::shared_ptr<media::SimulatedBackend> backend = std::make_shared<media::SimulatedBackend>();
    std::shared_ptr<ovl::OVLVideoPlaybackManager> engine;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::unique_ptr<OVL::VideoPlayer> player;
    PlayerStage stage{engine, window, root, player};
    std::vector<std::string> messages;
    std::vector<int> scenes;
    std::map<std::int64_t, media::SimulatedManifest> manifests;
    LineupFixture fixture;
};
