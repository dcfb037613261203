/*
 * Shows the embedded player's video layer on the window's GL view and takes it off again by
 * passing null for both view and layer; if the player's view is missing, neither does anything.
 */
#include "platform/ui/window.h"
#include "tablet/player/movie_controller.h"

namespace OVL {

void OVLMovieController::showVideoOnGLView()
{
    auto videoView = moviePlayer_ ? moviePlayer_->videoPlayerView() : nullptr;
    auto window = view()->window();
    if (!videoView || !window || !window->glContent()) return;
    if (auto glView = window->glContent()->glViewController()) videoView->playerLayer()->showOnGLView(glView, window->layer());
}

void OVLMovieController::leaveGLView()
{
    auto videoView = moviePlayer_ ? moviePlayer_->videoPlayerView() : nullptr;
    if (videoView) videoView->playerLayer()->showOnGLView(nullptr, nullptr);
}

}  // namespace OVL
