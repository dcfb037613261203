/*
 * Binds one player layer to the view at construction; later players are set on it.
 */
#include "services/playback/video_player_view.h"

namespace ovl {

OVLVideoPlayerView::OVLVideoPlayerView() { playerLayer_->attach(layer()); }

void OVLVideoPlayerView::setPlayer(std::shared_ptr<media::QueuePlayer> player)
{
    playerLayer_->setPlayer(std::move(player));
}

}  // namespace ovl
