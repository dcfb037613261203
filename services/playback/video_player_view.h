#pragma once

#include <memory>
#include <string>

#include "platform/media/player_layer.h"
#include "platform/ui/view.h"

namespace ovl {

// A view that shows a player's picture through its player layer.
class OVLVideoPlayerView : public ui::View {
public:
    OVLVideoPlayerView();

    const std::shared_ptr<media::PlayerLayer>& playerLayer() const { return playerLayer_; }
    const std::shared_ptr<media::QueuePlayer>& player() const { return playerLayer_->player(); }
    void setPlayer(std::shared_ptr<media::QueuePlayer> player);
    // One of the player layer's video gravities.
    void setVideoFillMode(std::string gravity) { playerLayer_->setVideoGravity(std::move(gravity)); }

private:
    std::shared_ptr<media::PlayerLayer> playerLayer_ = media::PlayerLayer::make();
};

}  // namespace ovl
