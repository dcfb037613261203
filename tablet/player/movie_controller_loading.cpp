// The movie controller's loading indicator and skip back, as the embedded
// player and the engine report them: a failed status shows the indicator for
// a second, a stall or an empty buffer shows it while the video waits, and
// the skip-back button is enabled as the player asks unless a cast receiver
// plays the video.
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/media/player_item.h"
#include "tablet/player/movie_controller.h"

namespace OVL {

namespace {

constexpr double kFailureIndicatorTime = 1.0;
// An empty buffer this close to the end shows no indicator.
constexpr double kBufferEmptyTail = 3;

}  // namespace

void OVLMovieController::observeLoadingAndSkipBack()
{
    auto weak = weakSelf();
    playerDelegate_->shouldEnableSkipBack = [weak](ovl::OVLBaseVideoPlayerViewController&, bool enable) {
        auto self = weak.lock();
        if (auto bar = self ? self->videoControls() : nullptr)
            bar->skipBackButton()->setEnabled(enable && !self->castReceiverConnected());
    };
    playerDelegate_->playbackBufferEmpty = [weak](ovl::OVLBaseVideoPlayerViewController& player) {
        auto self = weak.lock();
        if (!self || self->interstitials_.current()) return;
        if (player.duration() - player.currentPlaybackTime() > kBufferEmptyTail) player.displayVideoLoadingIndicator();
    };
    playerDelegate_->playbackLikelyToKeepUp = [](ovl::OVLBaseVideoPlayerViewController& player) {
        player.dismissVideoLoadingIndicator();
    };
    engineDelegate_->playbackManagerBeganStallRecoveryAttempt = [weak](ovl::OVLVideoPlaybackManager&) {
        auto self = weak.lock();
        if (self && self->moviePlayer_ && !self->interstitials_.current()) self->moviePlayer_->displayVideoLoadingIndicator();
    };
}

bool OVLMovieController::playerFailedToLoad() const
{
    if (!moviePlayer_) return false;
    const auto& item = moviePlayer_->playerItem();
    return moviePlayer_->status() == media::PlayerStatus::Failed ||
           (item && item->status() == media::PlayerItemStatus::Failed);
}

void OVLMovieController::movieLoadStateDidChange()
{
    if (!moviePlayer_) return;
    foundation::log(foundation::LogLevel::Debug,
                    "movie load state changed: " + std::to_string(int(moviePlayer_->status())));
    if (!playerFailedToLoad()) {
        if (!pendingSeek_) updateLegibleMediaUI();
        return;
    }
    moviePlayer_->displayVideoLoadingIndicator();
    auto weak = weakSelf();
    foundation::MainQueue::after(kFailureIndicatorTime, [weak] {
        auto self = weak.lock();
        if (self && self->moviePlayer_) self->moviePlayer_->dismissVideoLoadingIndicator();
    });
}

}  // namespace OVL
