#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lmcode/source/dictionary.h"
#include "platform/foundation/lifetime_token.h"
#include "platform/ui/view_controller.h"
#include "services/playback/video_playback_manager.h"
#include "tablet/core/player_scene.h"
#include "tablet/player/movie_controller.h"
#include "tablet/player/player_presence.h"

namespace OVL {

// Scene 8: draws nothing of its own; a play request lays the player screen
// over the GL view in the window's root controller (scaling in from 1.35 and
// fading in over 0.5 s), the screen's exits animate it out and tell the main
// view, and close takes it down at once. One player at a time; a play or a
// second exit during an animation is ignored, and an exit asked while the
// player opens (its screen has closed up already) runs when the opening ends.
class VideoPlayer : public PlayerScene {
public:
    static constexpr double kAnimation = 0.5;
    static constexpr double kZoom = 1.35;

    // Where the player screen goes and whom its exits tell; by default the
    // tablet window's root controller and the main view.
    struct Host {
        std::function<std::shared_ptr<ui::ViewController>()> rootController;
        std::function<void(const std::string& message, const lm::Dictionary& dictionary)> tellMainView;
        std::shared_ptr<ovl::OVLVideoPlaybackManager> engine;
    };
    VideoPlayer();
    explicit VideoPlayer(Host host);
    // A player that goes takes its screen down with it.
    ~VideoPlayer() override;

    void play(const std::vector<Data::PlaylistGroup>& groups, const std::string& playlistName,
              const std::string& fromScene, int startGroup, int startVideo) override;
    void close() override;
    void goHome();
    void goBack();

    const std::shared_ptr<OVLMovieController>& currentController() const { return controller_; }
    const PlayerPresence& presence() const { return presence_; }

private:
    void animateOut(const std::string& message, const lm::Dictionary& dictionary);
    void takeDown();

    Host host_;
    PlayerPresence presence_;
    std::shared_ptr<OVLMovieController> controller_;
    std::function<void()> pendingExit_;
    // The opening's and closing's completions run on only while this player lives.
    foundation::LifetimeToken lifetime_;
};

// Makes the main view's scene 8 this player.
void registerTabletPlayer();

}  // namespace OVL
