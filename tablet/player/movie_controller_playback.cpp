// The movie controller's side of the engine: the lineup as its datasource,
// the start of each video once its interstitial has gone, the end of the
// lineup, and failures with their retries and the one error alert.
#include "platform/foundation/log.h"
#include "platform/foundation/run_loop.h"
#include "services/playback/playback_failure_text.h"
#include "tablet/player/interstitial_attributes.h"
#include "tablet/player/lineup_navigation.h"
#include "tablet/player/movie_controller.h"

namespace OVL {

// Creates the datasource the engine asks and the delegate it reports to.
// addPictureInPictureCallbacks and observeLoadingAndSkipBack fill in further members of the same
// engineDelegate_, so this has to run before them. Once the controller is gone, the datasource
// answers with an empty list or null attributes.
void OVLMovieController::makeEngineCallbacks()
{
    auto weak = weakSelf();
    engineDatasource_ = std::make_shared<ovl::OVLVideoPlaybackManagerDatasource>();
    engineDatasource_->orderedPlaybackEntries = [weak] {
        auto self = weak.lock();
        return self ? self->lineup_.playbackEntries() : std::vector<ovl::OVLPlaybackEntryRef>{};
    };
    engineDatasource_->interstitialAttributesForPlaybackEntry = [weak](const ovl::OVLPlaybackEntryRef& entry) {
        auto self = weak.lock();
        Video* video = self && entry ? self->lineup_.videoAt(self->indexOfEntry(entry)) : nullptr;
        return video ? interstitialAttributesForVideo(*video) : ovl::OVLInterstitialAttributesRef();
    };

    engineDelegate_ = std::make_shared<ovl::OVLVideoPlaybackManagerDelegate>();
    auto& d = *engineDelegate_;
    using Engine = ovl::OVLVideoPlaybackManager;
    using Entry = const ovl::OVLPlaybackEntryRef&;
    d.presentNativeInterstitial = [weak](Engine&, bool animated, Entry, const ovl::OVLInterstitialAttributesRef& attributes,
                                         std::function<void()> completion) {
        if (auto self = weak.lock()) self->presentNativeInterstitial(animated, attributes, std::move(completion));
    };
    d.willBeginRenderedInterstitial = [weak](Engine&, Entry entry) {
        if (auto self = weak.lock()) {
            self->configureBasicInterface();
            self->updateUIforPlaybackEntry(entry);
        }
    };
    // A rendered interstitial leads to the same start as a native one, through
    // runMoviePlayerAfterPreview; a failed one only restores the basic interface.
    d.didFinishRenderedInterstitial = [weak](Engine&, Entry) {
        if (auto self = weak.lock()) {
            self->configureBasicInterface();
            self->runMoviePlayerAfterPreview();
        }
    };
    d.failedToFinishRenderedInterstitial = [weak](Engine&, Entry, const foundation::Error&) {
        if (auto self = weak.lock()) self->configureBasicInterface();
    };
    d.willBeginVideo = [weak](Engine&, Entry entry) {
        if (auto self = weak.lock()) self->willBeginVideo(entry);
    };
    d.didFinishVideo = [weak](Engine&, Entry) {
        if (auto self = weak.lock()) self->didFinishVideo();
    };
    d.failedToFinishVideo = [weak](Engine&, Entry entry, const std::optional<foundation::Error>& error) {
        if (auto self = weak.lock()) self->failedToFinishVideo(entry, error);
    };
}

// Searches group by group and returns the first match, so a video that appears twice is found at
// its earlier place. The third video of the second group gives {1, 2}, and no match gives {-1,
// -1}. Null videos are skipped but keep their position in the count. The entry itself must not be
// null.
LineupIndex OVLMovieController::indexOfEntry(const ovl::OVLPlaybackEntryRef& entry) const
{
    const auto& groups = lineup_.groups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (std::size_t v = 0; v < groups[g].videos.size(); ++v) {
            const Video* video = groups[g].videos[v];
            if (video != nullptr && video->id == entry->videoIdentifier) return {int(g), int(v)};
        }
    }
    return {-1, -1};
}

void OVLMovieController::updateUIforPlaybackEntry(const ovl::OVLPlaybackEntryRef& entry)
{
    if (!entry) return;
    const LineupIndex index = indexOfEntry(entry);
    // An entry that is not in the lineup changes nothing, and currentVideoIndex_ keeps the last
    // video that was found.
    if (lineup_.videoAt(index) == nullptr) return;
    currentVideoIndex_ = index;
    if (auto bar = videoControls()) {
        // These options are set before updateLegibleMediaUI below, whose updateView call lays the
        // row out again.
        bar->setWithSkipBack(ovl::OVLBaseVideoPlayerViewController::isSkipBackSupported());
        const auto& pip = engine_->pictureInPictureController();
        bar->setWithPictureInPicture(pip && pip->isPictureInPicturePossible());
        if (moviePlayer_) bar->volumeButton()->setEnabled(!moviePlayer_->isExternalPlaybackActive());
    }
    updateLegibleMediaUI();
    showEntryInDrawerAndDetails(index);
    showFavouriteState();
}

void OVLMovieController::willBeginVideo(const ovl::OVLPlaybackEntryRef& entry)
{
    if (!entry) return;
    // The engine tells of the beginning while the interstitial before the
    // video is still up (or its start still waits for the player): the video
    // stays the first one until that start, which shows it the lineup.
    if (!interstitials_.current() && !startPending_) firstVideo_ = false;
    updateUIforPlaybackEntry(entry);
    configureBasicInterface();
    if (auto bar = videoControls()) {
        // Clears the time and caption button left by the previous video. The captions come back
        // through movieLoadStateDidChange, which calls updateLegibleMediaUI when the player
        // reports a status that is not a failure and no seek is pending.
        bar->time(0, 0);
        bar->updateView(false);
    }
    if (thumbnails_) thumbnails_->forceClose();
    if (moviePlayer_) moviePlayer_->dismissVideoLoadingIndicator();
    handToReceiverIfConnected();
}

// Until the player is prepared this calls itself again every kStartPollInterval, with
// startPending_ set so that willBeginVideo can tell the start is still to come. Closing the player
// ends the polling at the next call.
void OVLMovieController::runMoviePlayerAfterPreview()
{
    if (!moviePlayer_ || closed_) return;
    if (!moviePlayer_->isPreparedToPlay()) {
        startPending_ = true;
        performLater(kStartPollInterval, &OVLMovieController::runMoviePlayerAfterPreview);
        return;
    }
    startPending_ = false;
    foundation::log(foundation::LogLevel::Info, "starting movie");
    // Done before the interface is scheduled below, so that only calls left from earlier are
    // dropped.
    cancelDelayedCalls();
    if (moviePlayer_->isExternalPlaybackActive()) {
        configureInterface(ScreenMode::Basic, false);
    } else {
        // A viewer already in full screen stays there; otherwise the basic interface shows first
        // and half screen follows later.
        if (!fullScreenOn_) {
            configureBasicInterface();
            scheduleInterface(ScreenMode::HalfScreen);
        }
        // Over AirPlay the first video opens neither the lineup nor the prompt.
        if (firstVideo_) {
            openLineupForFirstVideo();
            showSwipePromptForFirstVideo();
        }
    }
    // A retried video gets its resume time before the rate is set, so that it does not start
    // playing from the beginning.
    if (const auto resume = retries_.resumeTime()) moviePlayer_->setCurrentPlaybackTime(*resume);
    // Cleared only after the check above, which still needs to know that this was the first video.
    firstVideo_ = false;
    moviePlayer_->setCurrentPlaybackRate(1);
}

// The end is tracked and the retries are told before goBack, which runs only when endOfVideo
// answers that the player is to be left.
void OVLMovieController::didFinishVideo()
{
    trackEndOfVideo();
    retries_.videoEnded();
    if (endOfVideo(*engine_) == EndOfVideo::LeavePlayer) goBack();
}

void OVLMovieController::failedToFinishVideo(const ovl::OVLPlaybackEntryRef& entry,
                                             const std::optional<foundation::Error>& error)
{
    if (closed_ || !entry) return;
    handleVideoCompletion();
    // Read before the retry is decided, because retries_ is given the position at which the video
    // failed; without a player it is 0.
    const double playbackTime = moviePlayer_ ? moviePlayer_->currentPlaybackTime() : 0;
    const PlaybackRetries::Outcome outcome = retries_.engineFailed(*engine_, entry, playbackTime);
    // The engine may report a failure without an error; the alert is then shown with a default
    // one.
    if (outcome == PlaybackRetries::Outcome::ShowAlert) showFailureAlert(error.value_or(foundation::Error()));
    // Retried or reported, the failure puts the video at half screen (a
    // retried video shows the chrome again when it begins).
    if (outcome != PlaybackRetries::Outcome::AlertAlreadyShown) configureInterface(ScreenMode::HalfScreen, true);
}

// Failures the player reports itself pass through the same retries_ as the engine's, which decides
// whether an alert is due. Unlike failedToFinishVideo, this leaves the screen mode alone.
void OVLMovieController::playerFailed(const foundation::Error& error)
{
    if (closed_) return;
    if (retries_.playerFailed() == PlaybackRetries::Outcome::ShowAlert) showFailureAlert(error);
}

// Dismissing the alert, with whichever button, leaves the player.
void OVLMovieController::showFailureAlert(const foundation::Error& error)
{
    foundation::log(foundation::LogLevel::Error, "video failed: " + error.description());
    if (moviePlayer_) moviePlayer_->dismissVideoLoadingIndicator();
    auto alert = std::make_shared<ui::AlertView>(
        kFailureAlertTitle, ovl::playbackFailureText(error));
    alert->setCancelButtonTitle(kFailureAlertButton);
    auto weak = weakSelf();
    alert->delegate.didDismissWithButtonIndex = [weak](ui::AlertView& shown, int) {
        auto self = weak.lock();
        // Only the alert held in failureAlert_ counts; the dismissal of one since replaced must
        // not leave the player.
        if (!self || self->failureAlert_.get() != &shown) return;
        self->retries_.alertDismissed();
        self->goBack();
    };
    // Stored before it is shown, since the dismissal callback compares against it.
    failureAlert_ = alert;
    alert->show();
}

}  // namespace OVL
