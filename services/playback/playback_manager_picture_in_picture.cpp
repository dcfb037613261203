/*
 * Runs picture in picture for the playback manager, from setup on the current player view to
 * teardown after it stops. Platform callbacks arrive at a delegate object made of closures, which
 * forwards them to the manager's own delegate or to the methods here. Whether it is active also
 * feeds the choice of interstitials, through an observation that ends in setPipOrAirplayActive. A
 * request to restore the interface leaves a handler that is stored until the delegate answers or
 * picture in picture has stopped.
 */
#include "services/playback/video_playback_manager.h"
#include "platform/foundation/log.h"

namespace ovl {

namespace {

void logCall(const char* method) { foundation::logf("-[OVLVideoPlaybackManager %s]", method); }

}  // namespace

void OVLVideoPlaybackManager::setupPictureInPicture()
{
    if (!media::PictureInPictureController::isPictureInPictureSupported()) return;
    auto datasource = datasource_.lock();
    // Without a source for the player view there is no layer to build a controller on.
    if (!datasource || !datasource->currentVideoPlayerView) {
        videoPlayerView_ = nullptr;
        return;
    }
    videoPlayerView_ = datasource->currentVideoPlayerView();
    if (!videoPlayerView_) return;
    pictureInPictureController_ = std::make_shared<media::PictureInPictureController>(videoPlayerView_->playerLayer());
    pictureInPictureDelegate_ = makePictureInPictureDelegate();
    pictureInPictureController_->setDelegate(pictureInPictureDelegate_);
    std::weak_ptr<OVLVideoPlaybackManager> weak = weak_from_this();
    // Start and stop both arrive here. The mode is worked out anew rather than taken from the
    // change, because external playback may keep it on after picture in picture ends.
    pictureInPictureActiveObservation_ = pictureInPictureController_->observe(
        "pictureInPictureActive", foundation::ObservingOptions::New, [weak](const foundation::Change&) {
            if (auto self = weak.lock()) self->setPipOrAirplayActive(self->shouldUseRenderedInterstitial());
        });
}

void OVLVideoPlaybackManager::unloadPictureInPictureData()
{
    if (!media::PictureInPictureController::isPictureInPictureSupported()) return;
    if (pictureInPictureController_ && pictureInPictureController_->isPictureInPictureActive()) {
        // Detached before stopping, so the stop isn't reported back to pictureInPictureDidStop,
        // which calls this method itself.
        pictureInPictureController_->setDelegate(nullptr);
        videoPlayerView_ = nullptr;
        pictureInPictureController_->stopPictureInPicture();
    }
    // The observation ends before the controller it watches is released.
    pictureInPictureActiveObservation_.reset();
    pictureInPictureController_ = nullptr;
    pictureInPictureDelegate_ = nullptr;
    interstitialAttributesCache_.clear();
    // Dropped without being called, so whoever wants it answered must do so before unloading, as
    // pictureInPictureDidStop does.
    pictureInPictureRestorationHandler_ = nullptr;
}

std::shared_ptr<media::PictureInPictureDelegate> OVLVideoPlaybackManager::makePictureInPictureDelegate()
{
    auto delegate = std::make_shared<media::PictureInPictureDelegate>();
    std::weak_ptr<OVLVideoPlaybackManager> weak = weak_from_this();
    // Calls the given callback member of the manager's delegate, passing the manager, if manager,
    // delegate and callback all exist. The closures capture the manager weakly because the manager
    // stores the object that holds them; a strong capture would keep both alive.
    auto withDelegate = [weak](auto slot) {
        auto self = weak.lock();
        if (!self) return;
        auto target = self->delegate_.lock();
        if (target && (*target).*slot) ((*target).*slot)(*self);
    };
    delegate->willStart = [withDelegate] {
        logCall("pictureInPictureControllerWillStartPictureInPicture:");
        withDelegate(&OVLVideoPlaybackManagerDelegate::willStartPictureInPicture);
    };
    delegate->didStart = [weak] {
        logCall("pictureInPictureControllerDidStartPictureInPicture:");
        if (auto self = weak.lock()) self->pictureInPictureDidStart();
    };
    delegate->failedToStart = [weak](const foundation::Error& error) {
        logCall("pictureInPictureControllerFailedToStartPictureInPicture:withError:");
        auto self = weak.lock();
        if (!self) return;
        auto target = self->delegate_.lock();
        if (target && target->pictureInPictureDidFailWithError) target->pictureInPictureDidFailWithError(*self, error);
        // The cache is emptied after the delegate has heard of the failure, so attributes are
        // asked for afresh on the next attempt.
        self->interstitialAttributesCache_.clear();
    };
    delegate->willStop = [withDelegate] {
        logCall("pictureInPictureControllerWillStopPictureInPicture:");
        withDelegate(&OVLVideoPlaybackManagerDelegate::willStopPictureInPicture);
    };
    delegate->didStop = [weak] {
        logCall("pictureInPictureControllerDidStopPictureInPicture:");
        if (auto self = weak.lock()) self->pictureInPictureDidStop();
    };
    delegate->restoreUserInterfaceForStop = [weak](std::function<void(bool)> handler) {
        if (auto self = weak.lock()) self->pictureInPictureRestoreRequested(std::move(handler));
    };
    return delegate;
}

void OVLVideoPlaybackManager::pictureInPictureDidStart()
{
    // The results are ignored: the calls fill the attributes cache, so later renderings find their
    // attributes there until it is next cleared.
    for (const auto& entry : orderedPlaybackEntries_) interstitialAttributesForPlaybackEntry(entry);
    auto target = delegate_.lock();
    if (target && target->didStartPictureInPicture) target->didStartPictureInPicture(*this);
}

void OVLVideoPlaybackManager::pictureInPictureRestoreRequested(std::function<void(bool)> handler)
{
    foundation::logf("-[OVLVideoPlaybackManager %s] -- App should now be getting video frames.",
                     "pictureInPictureController:restoreUserInterfaceForPictureInPictureStopWithCompletionHandler:");
    // Stored before anyone is asked to restore, since restorePlayerUIFromPictureInPictureIfNeeded
    // does nothing without it. On the notification path it stays stored until that method is
    // called or picture in picture has stopped.
    pictureInPictureRestorationHandler_ = std::move(handler);
    auto target = delegate_.lock();
    if (target && target->restoreVideoPlayerViewForPictureInPictureStop)
        restorePlayerUIFromPictureInPictureIfNeeded();
    else
        foundation::NotificationCenter::defaultCenter().post(kOVLVideoPlaybackManagerRestoreFromPictureInPictureNotification);
}

void OVLVideoPlaybackManager::restorePlayerUIFromPictureInPictureIfNeeded()
{
    auto target = delegate_.lock();
    if (!pictureInPictureRestorationHandler_ || !target || !target->restoreVideoPlayerViewForPictureInPictureStop) return;
    std::weak_ptr<OVLVideoPlaybackManager> weak = weak_from_this();
    target->restoreVideoPlayerViewForPictureInPictureStop(*this, videoPlayerView_, [weak](bool restored) {
        auto self = weak.lock();
        // The handler may have been answered meanwhile, by an earlier reply or by
        // pictureInPictureDidStop; a second answer is ignored.
        if (!self || !self->pictureInPictureRestorationHandler_) return;
        // The platform's handler is called once.
        auto handler = std::move(self->pictureInPictureRestorationHandler_);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly. This
        // happens before the call, so code run by the handler already finds no request pending.
        self->pictureInPictureRestorationHandler_ = nullptr;
        handler(restored);
    });
}

void OVLVideoPlaybackManager::pictureInPictureDidStop()
{
    auto target = delegate_.lock();
    if (target && target->didStopPictureInPicture) target->didStopPictureInPicture(*this);
    // A request nobody answered is answered here with true, before unloadPictureInPictureData
    // would drop it.
    if (pictureInPictureRestorationHandler_) {
        auto handler = std::move(pictureInPictureRestorationHandler_);
        pictureInPictureRestorationHandler_ = nullptr;
        handler(true);
    }
    // With the delegate gone, the queued playback data is released too.
    if (!delegate_.lock()) unloadEnqueuedData();
    unloadPictureInPictureData();
    // The controller is null by now, so only external playback can keep the rendered mode on.
    setPipOrAirplayActive(shouldUseRenderedInterstitial());
    // Comes last because the mode change above may set it while rebuilding the queue, and
    // playNativeInterstitial refuses to run as long as it is set.
    playbackEntryInTransition_ = nullptr;
}

}  // namespace ovl
