/*
 * Gives a test the tablet player on a window, with the demo service running beside it and its
 * streams decoded. The stage opens the engine, window, root controller and player for each test
 * and closes them afterwards; messages sent by the player collect in a list. Tests make videos
 * with video(), play them, and wait on the main loop for the state they need. The picture helpers
 * compare rendered frames or save them as screenshots.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/application_state.h"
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
#include "tests/tablet/player/player_stage.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/services/data/data_test_environment.h"
#include "tools/channel-service/channel_service_process.h"
#include "tools/demo-videos/demo_clips.h"

// Lets animations end before a picture (the pictures only: no assertion depends on it).
inline void pauseFor(double seconds)
{
    // The condition is never met, so the loop runs for the full time. Timers and animations go on
    // meanwhile, which a plain sleep would prevent.
    foundation::RunLoop::main().runUntil([] { return false; }, seconds);
}

// How many points of a 32 × 24 grid differ between two pictures of one size.
inline int differingSamples(const ui::Image& a, const ui::Image& b)
{
    int count = 0;
    for (int gy = 0; gy < 24; ++gy) {
        for (int gx = 0; gx < 32; ++gx) {
            // Spreads the samples evenly: at a width of 1024 they fall on 0, 32, up to 992. Both
            // pictures are read at the first one's coordinates, hence the need for one size.
            const int x = gx * a.pixelWidth() / 32;
            const int y = gy * a.pixelHeight() / 24;
            if (!(a.pixel(x, y) == b.pixel(x, y))) ++count;
        }
    }
    return count;
}

class PlayerDemoTest : public ::testing::Test {
protected:
    PlayerDemoTest()
    {
        stage.open(nullptr, [this](const std::string& message, const lm::Dictionary&) { messages.push_back(message); });
    }
    // Closed in the destructor's body because the members go in reverse order: the videos would
    // otherwise be freed while the player is still open.
    ~PlayerDemoTest() override
    {
        stage.close();
    }

    // A demo video with pictures, of a standalone show, at the address given (the service's stream by default).
    Video* video(std::int64_t id, const std::string& title, const std::string& address = "")
    {
        lm::Dictionary row;
        row.set("id", int(id)).set("title", title)
            .set("videoURL", address.empty() ? service.baseURL() + "/videos/" + std::to_string(id) + "/master.m3u8"
                                             : address);
        // Held by pointer, so the addresses given out stay valid as the list grows.
        videos.push_back(std::make_unique<Video>(row));
        return videos.back().get();
    }
    // Returns the id of a clip with pictures that lasts at least 10 s, after passing over `skip`
    // such clips, or 0 if there are too few.
    static std::int64_t pictureVideoIdentifier(int skip)
    {
        for (std::int64_t id = 100000; id < 100200; ++id) {
            // The count goes down on matching clips alone, as && stops earlier for the others.
            // With skip 1, the first match lowers it to 0 and the second is returned.
            const auto& clip = demo_videos::demoClipForVideo(id);
            if (clip.hasVideo && clip.seconds >= 10 && skip-- == 0) return id;
        }
        return 0;
    }
    // Null when no video is open, so waits test it before using it.
    const std::shared_ptr<OVL::OVLMovieController>& controller() const { return player->currentController(); }
    void screenshot(const std::string& name)
    {
        // Brings the frames up to date first, since the layer is drawn directly and not through
        // the window.
        window->layoutIfNeeded();
        auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        auto image = ui::Renderer::renderImage(*window->layer(), 2);
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->writePng(folder / name));
    }
    // The video view's picture, to tell frames apart.
    // The time in the video of the picture the player shows now (-1 before the first).
    double shownPictureTime() const
    {
        const auto item = engine->player()->currentItem();
        const auto frame = item ? item->currentFrame() : nullptr;
        return frame ? frame->time : -1;
    }

    ui::ImageRef videoPicture() const
    {
        auto view = controller()->moviePlayer()->videoPlayerView();
        return view ? ui::Renderer::renderImage(*view->layer(), 1) : nullptr;
    }

    ovl::test::DataTestEnvironment environment;
    channel_service::ChannelServiceProcess service;
    std::shared_ptr<ovl::OVLVideoPlaybackManager> engine;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::unique_ptr<OVL::VideoPlayer> player;
    // Declared after the four members it is given, so they exist when it is built and outlive it.
    PlayerStage stage{engine, window, root, player};
    std::vector<std::unique_ptr<Video>> videos;
    std::vector<std::string> messages;
};
