// The animated interstitial the phone player shows over the paused engine
// before each video.

#include "services/playback/interstitial_presenter.h"
#include "phone/playback/phone_player_screen.h"
#include "platform/foundation/string_compare.h"

namespace ovl {

// Runs a chain of present, play, dismiss, then completionHandler. Each step starts in the
// completion of the one before and checks again that the player still exists.
void OVLVideoPlayerViewController::presentNativeInterstitial(OVLVideoPlaybackManager&, bool animated, Entry,
                                                             const OVLInterstitialAttributesRef& attributes,
                                                             std::function<void()> completionHandler)
{
    // A retry after a failure comes through here again with the count raised by failVideo. The
    // interstitial is skipped and the handler runs at once, so that the viewer does not sit
    // through it a second time.
    if (retryCount_ > 0) {
        if (completionHandler) completionHandler();
        return;
    }
    auto weak = weakPlayer();
    presentInterstitialWithAttributes(attributes, animated, [weak, completionHandler] {
        auto self = weak.lock();
        // The interstitial may have been removed while it was being brought in, for instance by
        // its back button; the chain then ends here.
        if (!self || !self->interstitialViewController()) return;
        if (auto controls = self->videoPlaybackControlsView()) controls->setControlsEnabled(false);
        // Held weakly and compared below, so that the end of an earlier interstitial cannot
        // dismiss one shown since.
        std::weak_ptr<OVLVideoInterstitialsViewController> shown = self->interstitialViewController();
        self->interstitialViewController()->startPlayingWithCompletion([weak, shown, completionHandler] {
            auto player = weak.lock();
            if (!player || !shown.lock() || player->interstitialViewController() != shown.lock()) return;
            player->dismissInterstitialAnimated(true, [weak, completionHandler] {
                if (auto again = weak.lock()) again->reloadData();
                if (completionHandler) completionHandler();
            });
        });
    });
}

void OVLVideoPlayerViewController::presentInterstitialWithAttributes(const OVLInterstitialAttributesRef& attributes,
                                                                     bool animated, std::function<void()> completion)
{
    dismissVideoLoadingIndicator();
    auto container = interstitialContainerView();
    // With nowhere to show it, the caller's completion still runs.
    if (!container) {
        if (completion) completion();
        return;
    }
    auto weak = weakPlayer();
    interstitials_.present(
        *this, container, attributes, foundation::uppercased(backButtonTitle_),
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            // The back button stops the engine and takes the interstitial out before the close
            // segue starts.
            self->stop();
            self->removeInterstitial();
            self->closeVideoPlayerViewController(nullptr);
        },
        animated, std::move(completion));
}

void OVLVideoPlayerViewController::dismissInterstitialAnimated(bool animated, std::function<void()> completionHandler)
{
    // A child controller has to be told that it is leaving its parent before its view is removed.
    if (auto current = interstitialViewController()) current->willMoveToParentViewController(nullptr);
    if (auto controls = videoPlaybackControlsView()) {
        controls->setControlsEnabled(true);
        // The two buttons are set after the general switch: skip back waits for
        // shouldEnableSkipBack, and volume stays off during external playback.
        controls->skipBackButton()->setEnabled(false);
        controls->volumeButton()->setEnabled(!isExternalPlaybackActive());
    }
    auto weak = weakPlayer();
    auto finish = [weak, completionHandler] {
        auto self = weak.lock();
        if (!self) return;
        // The order matters to the last call: the loading indicator is held back while an
        // interstitial is present or the swipe overlay is visible, so the first must be gone and
        // the second offered by then.
        self->removeInterstitial();
        self->offerSwipeOverlay();
        // If the item is not ready yet, the block stored by openMediaTracking starts playback
        // later, as it then finds no interstitial.
        if (self->isPreparedToPlay()) {
            if (self->panGestureRecognizer()) self->panGestureRecognizer()->setEnabled(true);
            self->play();
        }
        self->displayVideoLoadingIndicatorIfNecessary();
        if (completionHandler) completionHandler();
    };
    OVLInterstitialPresenter::fadeOut(interstitialContainerView(), animated, finish);
}

void OVLVideoPlayerViewController::removeInterstitial() { interstitials_.remove(*this, interstitialContainerView()); }

}  // namespace ovl
