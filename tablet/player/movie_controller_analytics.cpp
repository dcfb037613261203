// What the movie controller reports: the page view, the media tracking of
// each video from the moment it is ready until it ends, fails or is left,
// and the selections of a next video and of a skip back.
#include "platform/sdk/analytics.h"
#include "platform/ui/user_activity.h"
#include "services/app/analytics_utility.h"
#include "services/app/media_tracking.h"
#include "tablet/player/movie_controller.h"
#include "tablet/player/video_analytics.h"

namespace OVL {

namespace {
constexpr const char* kSection = "Video";
}

void OVLMovieController::sendPageView()
{
    // Without a current video the subsection stays empty, and the page view is still sent under
    // the section alone.
    const Video* video = currentVideo();
    const std::string subsection = video != nullptr ? video->title : std::string();
    ovl::OVLAnalyticsUtility::trackStateForPage(
        ovl::OVLAnalyticsUtility::pageNameForSectionName(kSection, subsection),
        ovl::OVLAnalyticsUtility::screenLoadDictionaryWithSectionName(kSection, subsection));
}

// The blocks hold the controller weakly because it owns the player and the delegate that store
// them; strong captures would form a cycle. playerDelegate_ must exist before this runs, since the
// guard below covers just the player.
void OVLMovieController::installPlayerBlocks()
{
    if (!moviePlayer_) return;
    auto weak = weakSelf();
    moviePlayer_->preparedForPlaybackBlock = [weak](bool ready) {
        auto self = weak.lock();
        if (!self || !self->moviePlayer_) return;
        if (auto bar = self->controlBar()) bar->volumeButton()->setEnabled(!self->moviePlayer_->isExternalPlaybackActive());
        if (!ready) return;
        // A video without a tracking name opens no item and leaves mediaItemOpen_ as it was. The
        // flag set here is what lets handleVideoCompletion report a close.
        if (const auto name = mediaTrackingName(self->currentVideo())) {
            ovl::MediaTracking::open(*name, self->moviePlayer_->duration());
            self->mediaItemOpen_ = true;
        }
    };
    moviePlayer_->playbackCompletionBoundaryBlock = [weak](double, double) {
        if (auto self = weak.lock()) self->handleVideoCompletion();
    };
    playerDelegate_->skipBack = [weak](ovl::OVLBaseVideoPlayerViewController&) {
        auto self = weak.lock();
        if (!self) return;
        if (const Video* video = self->currentVideo()) trackJumpback(*video, self->playlistName_);
    };
}

void OVLMovieController::observePlaybackState()
{
    auto weak = weakSelf();
    // The player's address is the sender filter, so moviePlayer_ must be set by now. Any state
    // that is not playing, a pause included, is reported as a stop.
    notices_.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
        ovl::OVLVideoPlayerPlaybackStateDidChangeNotification, moviePlayer_.get(),
        [weak](const foundation::Notification&) {
            auto self = weak.lock();
            if (!self || !self->moviePlayer_) return;
            const auto name = mediaTrackingName(self->currentVideo());
            if (!name) return;
            const double now = self->moviePlayer_->currentPlaybackTime();
            if (self->moviePlayer_->isPlaying())
                sdk::Analytics::trackMediaPlay(*name, now);
            else
                sdk::Analytics::trackMediaStop(*name, now);
        }));
}

void OVLMovieController::handleVideoCompletion()
{
    // The user activity ends ahead of the guards below, so it is dropped even for an untracked
    // video or an item already closed.
    if (moviePlayer_ && moviePlayer_->userActivity) {
        moviePlayer_->userActivity->invalidate();
        moviePlayer_->userActivity = nullptr;
    }
    const Video* video = currentVideo();
    const auto name = mediaTrackingName(video);
    if (!moviePlayer_ || !name || !mediaItemOpen_) return;
    // Cleared before reporting, so a later call for the same item returns at the guard above.
    mediaItemOpen_ = false;
    const double watched = moviePlayer_->currentPlaybackTime();
    const double duration = moviePlayer_->duration();
    // Both conditions must hold. A prepared 100 s video left at 98 s counts as completed: its stop
    // is tracked at 100, while the time watched sent with the close stays 98. Left at 50 s, it
    // sends no stop here and closes as stopped.
    const bool completed = moviePlayer_->isPreparedToPlay() && watchedToCompletion(watched, duration);
    if (completed) sdk::Analytics::trackMediaStop(*name, duration);
    foundation::Dictionary context =
        *videoTrackingDictionary(video, completed ? "Video Completed" : "Video Stopped", playlistName_);
    context["ov.playlist"] = playlistName_;
    context["ov.video.timeWatched"] = watched;
    ovl::MediaTracking::close(*name, context, watched);
}

void OVLMovieController::trackEndOfVideo()
{
    // The finished video's item closes first, while currentVideoIndex_ still points at it; the
    // selection of the next one follows.
    handleVideoCompletion();
    const auto next = engine_->nextPlaybackEntry();
    if (!next) return;
    // An entry whose video is not in the lineup gives (-1, -1), hence no video and no selection
    // report.
    if (const Video* video = lineup_.videoAt(indexOfEntry(next)))
        trackVideoSelection(*video, "Auto Next", playlistName_);
}

void OVLMovieController::trackInterstitialSelection()
{
    const Video* video = currentVideo();
    if (video == nullptr) return;
    InterstitialSelection selection;
    selection.parentPage = wasFromShowpage_ ? std::string("showpage") : backToName_;
    selection.names = videoNames(*video);
    selection.playlistName = playlistName_;
    // The OVL:: qualifier is needed: inside this method the plain name finds the member itself,
    // which hides the free function.
    OVL::trackInterstitialSelection(selection, hasSentSelectionAnalytics_);
}

}  // namespace OVL
