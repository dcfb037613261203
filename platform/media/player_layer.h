#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/queue_player.h"
#include "platform/ui/layer.h"

namespace media {

// How a player layer fits the picture into its bounds.
inline constexpr const char* kLayerVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";
inline constexpr const char* kLayerVideoGravityResizeAspectFill = "AVLayerVideoGravityResizeAspectFill";
inline constexpr const char* kLayerVideoGravityResize = "AVLayerVideoGravityResize";

// Shows a player's current picture, and its captions, in a toolkit layer:
// attach() makes the layer draw the frame at the player's time every time
// the renderer draws it.
class PlayerLayer : public std::enable_shared_from_this<PlayerLayer> {
public:
    static std::shared_ptr<PlayerLayer> make() { return std::make_shared<PlayerLayer>(); }

    // Draws into `layer` (a view's own layer) from now on.
    void attach(const std::shared_ptr<ui::Layer>& layer);
    const std::shared_ptr<ui::Layer>& layer() const { return layer_; }

    const std::shared_ptr<QueuePlayer>& player() const { return player_; }
    // Tells the watchers when the player is another one.
    void setPlayer(std::shared_ptr<QueuePlayer> player);
    // Calls `changed` after every change of player while the returned token lives.
    [[nodiscard]] std::shared_ptr<void> watchPlayer(std::function<void()> changed);
    const std::string& videoGravity() const { return videoGravity_; }
    void setVideoGravity(std::string gravity) { videoGravity_ = std::move(gravity); }
    // A picture of the current item has been shown.
    bool isReadyForDisplay() const { return readyForDisplay_; }

    // The picture's place in bounds of the size, for a picture of `picture` pixels.
    static ui::Rect videoRect(const std::string& gravity, PixelSize picture, ui::Size bounds);

private:
    void draw(cairo_t* cr, const ui::Rect& bounds);

    struct SurfaceFree {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    // The surface over the pixels of the frame shown last (which it keeps alive).
    std::shared_ptr<const VideoFrame> shownFrame_;
    std::unique_ptr<cairo_surface_t, SurfaceFree> shownSurface_;

    std::shared_ptr<ui::Layer> layer_;
    std::shared_ptr<QueuePlayer> player_;
    std::vector<std::weak_ptr<std::function<void()>>> playerWatchers_;
    std::string videoGravity_ = kLayerVideoGravityResizeAspect;
    bool readyForDisplay_ = false;
};

}  // namespace media
