// The interstitial the movie controller shows over the paused engine before
// each video, and the start of the video when it has gone.
#include "platform/foundation/string_compare.h"
#include "tablet/data/store.h"
#include "tablet/player/movie_controller.h"

namespace OVL {

// Runs as a chain: the interstitial is presented, then played, then dismissed, each step started
// by the completion of the one before. The engine's completion travels along and is called at the
// end of the dismissal, or at once when the interstitial is skipped.
void OVLMovieController::presentNativeInterstitial(bool animated, const ovl::OVLInterstitialAttributesRef& attributes,
                                                   std::function<void()> completion)
{
    // A failed entry that is being retried starts again without its interstitial.
    if (retries_.count() != 0 || closed_) {
        if (completion) completion();
        return;
    }
    auto weak = weakSelf();
    presentInterstitial(attributes, animated, [weak, completion] {
        auto self = weak.lock();
        // The back button may have removed the interstitial while it was still being presented.
        if (!self || !self->interstitials_.current()) return;
        // Remembers which interstitial was started. If it has been removed or replaced by the time
        // its playing ends, the late completion is ignored and does not dismiss another one. The
        // reference is weak so that the callback does not keep it alive.
        std::weak_ptr<ovl::OVLVideoInterstitialsViewController> shown = self->interstitials_.current();
        self->interstitials_.current()->startPlayingWithCompletion([weak, shown, completion] {
            auto again = weak.lock();
            if (!again || !shown.lock() || again->interstitials_.current() != shown.lock()) return;
            again->dismissInterstitialAnimated(true, completion);
        });
    });
}

void OVLMovieController::presentInterstitial(const ovl::OVLInterstitialAttributesRef& attributes, bool animated,
                                             std::function<void()> completion)
{
    if (moviePlayer_) moviePlayer_->dismissVideoLoadingIndicator();
    auto container = interstitialContainerView();
    if (!container) {
        if (completion) completion();
        return;
    }
    auto weak = weakSelf();
    interstitials_.present(
        *this, container, attributes, foundation::uppercased(backToName_),
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            // The back button empties the engine's queue before the interstitial goes and the
            // player is left.
            self->engine_->unloadEnqueuedData();
            self->removeInterstitial();
            self->goBack();
        },
        animated, std::move(completion));
}

void OVLMovieController::dismissInterstitialAnimated(bool animated, std::function<void()> completion)
{
    if (auto current = interstitials_.current()) current->willMoveToParentViewController(nullptr);
    // The video counts as recently watched from here on, when its interstitial ends, not when the
    // video itself does.
    if (Video* video = lineup_.videoAt(currentVideoIndex_)) Data::Store::instance().addRecentlyWatched(video);
    trackInterstitialSelection();
    auto weak = weakSelf();
    // Runs through fadeOut once the interstitial is to go. It is removed before the video is
    // started, and the engine's completion comes last.
    auto finish = [weak, completion] {
        auto self = weak.lock();
        if (!self) return;
        self->removeInterstitial();
        self->runMoviePlayerAfterPreview();
        // The start above may still be waiting for the player, so the indicator covers the gap
        // unless the player is both prepared and likely to keep up.
        if (self->moviePlayer_ &&
            !(self->moviePlayer_->isPreparedToPlay() && self->moviePlayer_->isThePlaybackLikelyToKeepUp()))
            self->moviePlayer_->displayVideoLoadingIndicator();
        if (completion) completion();
    };
    ovl::OVLInterstitialPresenter::fadeOut(interstitialContainerView(), animated, finish);
}

void OVLMovieController::removeInterstitial() { interstitials_.remove(*this, interstitialContainerView()); }

}  // namespace OVL
