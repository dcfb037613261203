/*
 * Drives the phone player through a list of videos: it hands the engine one entry per video,
 * reacts when the engine begins, finishes or fails one, and opens and closes the screen. Entries
 * carry a video's ID, and the model is looked up again in the shared data store. beginVideo and
 * endVideo keep tracking, casting and the favorite button in step with the engine. failVideo
 * raises retryCount_ and notes a time that playerItemDidBecomeReady uses after the reload. A video
 * set before the view is loaded waits until viewWillAppear, and closing_ stops a second close
 * segue.
 */
#include "phone/playback/phone_player_screen.h"

#include <algorithm>

#include "services/data/data_store.h"
#include "services/data/image_cache_seeder.h"
#include "services/data/show_model.h"
#include "services/playback/playback_failure_text.h"
#include "services/app/analytics_utility.h"
#include "platform/foundation/log.h"
#include "platform/foundation/number_format.h"
#include "platform/foundation/string_compare.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/progress_hud.h"
#include "platform/ui/screen.h"
#include "platform/ui/segue.h"

namespace ovl {

namespace {

// The status() value taken as connected. beginVideo, endVideo and
// loadNextAvailableVideoModelOrCloseVideoPlayer must agree on it, since it decides who moves to
// the next video.
constexpr unsigned kCastConnected = 3;

}  // namespace

OVLVideoPlayerViewController::OVLVideoPlayerViewController(std::shared_ptr<OVLVideoPlaybackManager> engine)
    : OVLBaseVideoPlayerViewController(std::move(engine))
{
    // The block is declared by address, so it may still be empty here; connect assigns it in
    // viewDidLoad.
    declareSegueBlock(kOVLShowVideoInfoSegue, &showOVLVideoInfoViewController);
}

OVLVideoPlayerViewController::~OVLVideoPlayerViewController() = default;

// Empty until a shared_ptr owns the screen, so it is of no use in the constructor. An expired
// pointer gives an empty result.
std::weak_ptr<OVLVideoPlayerViewController> OVLVideoPlayerViewController::weakPlayer()
{
    return std::static_pointer_cast<OVLVideoPlayerViewController>(weak_from_this().lock());
}

// Opening -------------------------------------------------------------------

void OVLVideoPlayerViewController::setCurrentVideoModel(const std::shared_ptr<OVLVideoModel>& video,
                                                        const std::vector<std::shared_ptr<OVLVideoModel>>& collection,
                                                        const std::optional<std::string>& collectionTitle,
                                                        const std::string& backButtonTitle)
{
    // The new collection must be in place before the engine reloads, since orderedPlaybackEntries
    // builds its list from it.
    videoCollection_ = collection;
    videoCollectionTitle_ = collectionTitle.value_or("");
    backButtonTitle_ = backButtonTitle;
    playbackManager()->reloadData();
    if (isViewLoaded()) {
        // On a loaded screen the change takes effect at once. A null video replaces the list
        // without asking for a move.
        if (video) playbackManager()->moveToPlaybackEntry(playbackManager()->playbackEntryWithIdentifier(video->videoID()));
    } else {
        initialVideoModel_ = video;
    }
}

// The entries keep the collection's order. A video without a URL still gets an entry, with no
// address, so none drops out of the sequence.
std::vector<OVLPlaybackEntryRef> OVLVideoPlayerViewController::orderedPlaybackEntries()
{
    std::vector<OVLPlaybackEntryRef> entries;
    for (const auto& video : videoCollection_) {
        const auto url = video->videoURL();
        entries.push_back(OVLVideoPlaybackEntry::playbackEntry(
            video->videoID(), url ? std::optional<std::string>(url->absoluteString()) : std::nullopt,
            video->presentationTitle(), video->category(), video->sharingURL()));
    }
    return entries;
}

std::shared_ptr<OVLVideoModel> OVLVideoPlayerViewController::videoModelForPlaybackEntry(const OVLPlaybackEntryRef& entry) const
{
    if (!entry) return nullptr;
    return OVLDataStore::sharedDataStore()->videoModelWithID(entry->videoIdentifier);
}

std::shared_ptr<OVLVideoModel> OVLVideoPlayerViewController::videoModel() const
{
    // Follows the engine's current entry, so it changes as playback moves on, unlike
    // initialVideoModel_.
    return videoModelForPlaybackEntry(playbackManager()->currentPlaybackEntry());
}

// Compares IDs and not pointers, because the store may hand out a different object for the same
// video. The first match wins for duplicates; -1 means null or not in the list.
int OVLVideoPlayerViewController::indexInCollection(const std::shared_ptr<OVLVideoModel>& video) const
{
    if (!video) return -1;
    for (std::size_t i = 0; i < videoCollection_.size(); ++i)
        if (videoCollection_[i]->videoID() == video->videoID()) return static_cast<int>(i);
    return -1;
}

// Interstitial data -----------------------------------------------------------

OVLInterstitialAttributesRef OVLVideoPlayerViewController::interstitialAttributesForPlaybackEntry(Entry entry)
{
    auto video = videoModelForPlaybackEntry(entry);
    return video ? interstitialAttributesForVideoModel(*video) : nullptr;
}

OVLInterstitialAttributesRef OVLVideoPlayerViewController::interstitialAttributesForVideoModel(const OVLVideoModel& video)
{
    auto show = OVLDataStore::sharedDataStore()->showModelForVideoModel(video);
    const std::string headline = show ? show->seriesShowPresentationTitle() : std::string();
    const auto image = interstitialImageURLForVideo(video);
    // The word "FROM" is dropped together with the headline, so it does not stand alone when the
    // video has no show title.
    auto attributes = OVLInterstitialAPIAttributes::attributesWithLeftTextInitial(
        "NOW", headline.empty() ? "" : "FROM", foundation::uppercased(video.presentationTitle()),
        foundation::uppercased(headline), std::nullopt, video.category(),
        image ? std::optional<std::string>(image->absoluteString()) : std::nullopt);
    const auto bounds = ui::Screen::main().bounds();
    // The longer side is used as the width whatever the current orientation: a screen of 320 by
    // 568 gives 568 by 320.
    attributes->setLayerSize({std::max(bounds.width(), bounds.height()), std::min(bounds.width(), bounds.height())});
    attributes->setScale(static_cast<float>(ui::Screen::main().scale()));
    return attributes;
}

std::optional<foundation::Url> OVLVideoPlayerViewController::interstitialImageURLForVideo(const OVLVideoModel& video)
{
    // The show's picture is preferred, then the series', then the video's own. A show or series
    // without a picture falls through to the next choice.
    auto store = OVLDataStore::sharedDataStore();
    if (auto show = store->showModelForVideoModel(video))
        if (auto url = show->imageURLWithSize(568, 320)) return url;
    if (auto series = store->seriesModelForVideoModel(video))
        if (auto url = series->imageURLWithSize(568, 320)) return url;
    return video.imageURLWithSize(568, 320);
}

void OVLVideoPlayerViewController::reloadData()
{
    auto video = videoModel();
    // Done before the early return, so the button is cleared even when there is no current video.
    if (auto button = favoriteButton()) button->setSelected(video && video->isFavorite());
    auto idle = idleImageView();
    if (!idle || !video) return;
    idle->setBackgroundColor(video->accentColor());
    const auto url = interstitialImageURLForVideo(*video);
    if (!url) {
        // Clears the picture of the previous video, leaving just the accent colour.
        idle->setImage(nullptr);
        return;
    }
    // The request can outlast the screen, so the reply holds the view weakly. An empty or failed
    // reply clears the picture.
    std::weak_ptr<ui::ImageView> weakIdle = idle;
    OVLImageCacheSeeder::sharedImageCacheSeeder().enqueueRequestWithImageURL(
        *url, kImageTimeout,
        [weakIdle](const net::ImageRef& image) {
            if (auto view = weakIdle.lock()) view->setImage(image ? ui::Image::fromData(image->data()) : nullptr);
        },
        [weakIdle](const foundation::Error&) {
            if (auto view = weakIdle.lock()) view->setImage(nullptr);
        });
}

// The engine's callbacks --------------------------------------------------------

void OVLVideoPlayerViewController::willBeginRenderedInterstitial(OVLVideoPlaybackManager& engine, Entry entry)
{
    // The idle picture and favorite button are refreshed before the base class carries on with the
    // interstitial.
    reloadData();
    OVLBaseVideoPlayerViewController::willBeginRenderedInterstitial(engine, entry);
}

void OVLVideoPlayerViewController::didFinishRenderedInterstitial(OVLVideoPlaybackManager& engine, Entry entry)
{
    reloadData();
    OVLBaseVideoPlayerViewController::didFinishRenderedInterstitial(engine, entry);
}

void OVLVideoPlayerViewController::willBeginVideo(OVLVideoPlaybackManager& engine, Entry entry)
{
    OVLBaseVideoPlayerViewController::willBeginVideo(engine, entry);
    beginVideo(entry);
}

void OVLVideoPlayerViewController::didFinishVideo(OVLVideoPlaybackManager& engine, Entry entry)
{
    // Reset ahead of the base call, so that whatever it starts counts as a first attempt;
    // presentNativeInterstitial skips its display while the count is above zero.
    retryCount_ = 0;
    OVLBaseVideoPlayerViewController::didFinishVideo(engine, entry);
    endVideo();
}

void OVLVideoPlayerViewController::failedToFinishVideo(OVLVideoPlaybackManager& engine, Entry entry,
                                                       const std::optional<foundation::Error>& error)
{
    OVLBaseVideoPlayerViewController::failedToFinishVideo(engine, entry, error);
    failVideo(entry, error);
}

void OVLVideoPlayerViewController::beginVideo(Entry entry)
{
    if (panGestureRecognizer_) panGestureRecognizer_->setEnabled(true);
    if (auto controls = videoPlaybackControlsView()) {
        // The general switch comes first, then the two exceptions, as in
        // dismissInterstitialAnimated.
        controls->setControlsEnabled(true);
        controls->skipBackButton()->setEnabled(false);
        controls->volumeButton()->setEnabled(!isExternalPlaybackActive());
    }
    displayVideoLoadingIndicatorIfNecessary();
    auto video = videoModelForPlaybackEntry(entry);
    // Must follow the controls being enabled above: castVideoModel pauses the phone and disables
    // them again until the receiver reports. A new video starts at 0 there.
    if (castDeviceController()->status() == kCastConnected) castVideoModel(video, 0);
    // A video outside the collection leaves the last valid index standing; viewWillDisappear
    // passes it to the close delegate.
    if (const int index = indexInCollection(video); index >= 0) lastActiveVideoIndex_ = index;
    if (video) {
        OVLDataStore::sharedDataStore()->updateRecentlyWatchedForVideoModel(true, *video);
        auto weak = weakPlayer();
        // The previous video's observer goes first, or its changes would still reach the button.
        videoObserver_.unobserveAll();
        // Initial makes the handler run at once and so sets the button for the new video. The
        // handler asks for the current video each time instead of capturing this one, which would
        // keep it alive.
        videoObserver_.observe(video, "favorite", foundation::ObservingOptions::Initial | foundation::ObservingOptions::New,
                               [weak](const foundation::Change&) {
                                   auto self = weak.lock();
                                   auto current = self ? self->videoModel() : nullptr;
                                   if (auto button = self ? self->favoriteButton() : nullptr)
                                       button->setSelected(current && current->isFavorite());
                               });
    }
    reloadData();
}

void OVLVideoPlayerViewController::endVideo()
{
    retryCount_ = 0;
    handleVideoCompletion();
    const auto& pending = playbackManager()->pendingPlaybackEntry();
    const auto previous = playbackManager()->previousPlaybackEntry();
    // No automatic step when the engine is headed for the previous entry. With a receiver
    // connected the step is left to castDeviceControllerDidFinishPlayback.
    if (pending != previous && castDeviceController()->status() != kCastConnected)
        loadNextAvailableVideoModelOrCloseVideoPlayer();
}

void OVLVideoPlayerViewController::loadNextAvailableVideoModelOrCloseVideoPlayer()
{
    auto next = playbackManager()->nextPlaybackEntry();
    if (!next) {
        // The end of the list closes the player, with the screen itself as sender.
        closeVideoPlayerViewController(weak_from_this().lock());
        return;
    }
    trackAction("Play Video", videoModelForPlaybackEntry(next), "Auto Next");
    // Without a receiver this method just tracks the step and makes no move. With one, the phone's
    // engine is paused and has to be moved explicitly; beginVideo then casts the new entry.
    if (castDeviceController()->status() == kCastConnected) playbackManager()->moveToPlaybackEntry(next);
}

// A failing video is tried again at once, up to four times in a row; the
// retry drops the failed item and loads the entry afresh (moving to the
// current entry would do nothing) and resumes at the noted time once the
// new item is ready (it cannot be sought before); then the failure is shown.
void OVLVideoPlayerViewController::failVideo(Entry entry, const std::optional<foundation::Error>& error)
{
    // Reported before the reload, while the time can still be read from the failed item.
    handleVideoCompletion();
    // The comparison includes the limit, so a limit of 3 lets counts 0, 1, 2 and 3 through, which
    // makes four retries.
    if (retryCount_ <= kMaximumRetries) {
        const double noted = currentPlaybackTime();
        // Raised before the reload, because presentNativeInterstitial reads it to skip the
        // interstitial.
        ++retryCount_;
        // A time noted by an earlier failure must not carry over. An undefined or small time
        // leaves it empty, and the retry starts from the beginning.
        retryResumeTime_.reset();
        if (noted > kRetrySeekThreshold) retryResumeTime_ = noted;
        playbackManager()->reloadPlaybackEntry(entry);
        return;
    }
    videoModelDidFailWithError(videoModelForPlaybackEntry(entry), error.value_or(foundation::Error()),
                               "[OVLVideoPlayerViewController playbackManager:failedToFinishVideoForPlaybackEntry:error:]");
}

void OVLVideoPlayerViewController::playerItemDidBecomeReady()
{
    if (!retryResumeTime_) return;
    const double resumeAt = *retryResumeTime_;
    // Cleared before the seek, so one noted time leads to one seek and a later item does not jump
    // to it.
    retryResumeTime_.reset();
    setCurrentPlaybackTime(resumeAt);
}

std::string OVLVideoPlayerViewController::failureMessageForError(const foundation::Error& error)
{
    return playbackFailureText(error);
}

void OVLVideoPlayerViewController::videoModelDidFailWithError(const std::shared_ptr<OVLVideoModel>& video,
                                                              const foundation::Error& error,
                                                              const std::string& originName)
{
    const auto& entry = playbackManager()->currentPlaybackEntry();
    // The address comes from the engine's current entry, not from the video passed in, and is
    // empty when there is none.
    const std::string contentURL = entry && entry->contentURL ? entry->contentURL->absoluteString() : std::string();
    foundation::log(foundation::LogLevel::Error,
                    foundation::stringWithFormat("-[OVLVideoPlayerViewController videoModel:didFailWithError:originName:], "
                                                 "error: %s, URL: %s, videoModel: %s",
                                                 error.description().c_str(), contentURL.c_str(),
                                                 video ? video->presentationTitle().c_str() : "(null)"));
    auto alert = std::make_shared<ui::AlertView>("Unable to Play Content", failureMessageForError(error));
    alert->setCancelButtonTitle("Dismiss");
    auto weak = weakPlayer();
    alert->delegate.didDismissWithButtonIndex = [weak](ui::AlertView& shown, int) {
        auto self = weak.lock();
        // Only the alert stored last closes the player; dismissing one that has since been
        // replaced does nothing.
        if (self && self->failureAlert_.get() == &shown) self->closeVideoPlayerViewController(shown.shared_from_this());
    };
    failureAlert_ = alert;
    alert->show();

    // Show and series are looked up step by step, so a missing one leaves its title out and the
    // season at 0.
    auto store = OVLDataStore::sharedDataStore();
    auto show = video ? store->showModelForVideoModel(*video) : nullptr;
    auto series = show ? store->seriesModelForShowModel(*show) : nullptr;
    OVLAnalyticsUtility::trackVideoError(error, video ? video->videoID() : 0,
                                         video ? OptionalText(video->presentationTitle()) : std::nullopt,
                                         contentURL, video ? OptionalText(video->category()) : std::nullopt,
                                         videoCollectionTitle_, show ? OptionalText(show->title()) : std::nullopt,
                                         series ? OptionalText(series->title()) : std::nullopt,
                                         show ? show->seasonNumber() : 0, originName);
}

// Loading indicator -------------------------------------------------------------

void OVLVideoPlayerViewController::displayVideoLoadingIndicatorIfNecessary()
{
    // The indicator is held back when playback can run, while the swipe overlay is visible, and
    // during an interstitial. An overlay faded to alpha 0 does not count as visible.
    if (isPreparedToPlay() && isThePlaybackLikelyToKeepUp()) return;
    auto overlay = swipeOverlayView();
    if (overlay && !overlay->isHidden() && overlay->alpha() > 0) return;
    if (interstitialViewController()) return;
    displayVideoLoadingIndicator();
}

// Closing -----------------------------------------------------------------------

void OVLVideoPlayerViewController::closeVideoPlayerViewController(const Sender& sender)
{
    // The close button, a dismissed alert and the end of the list can all ask to close; the flag
    // keeps the segue from running twice. It is cleared when the screen appears again or has been
    // dismissed.
    if (closing_) return;
    closing_ = true;
    playbackManager()->unloadEnqueuedData();
    performSegueWithIdentifier(kOVLCloseVideoPlayerSegue, sender);
}

void OVLVideoPlayerViewController::closeButtonTapped()
{
    handleVideoCompletion();
    // Detached so that the engine's callbacks no longer reach this screen while it closes. A
    // delegate set by someone else is left in place.
    if (playbackManager()->delegate() == engineDelegate()) playbackManager()->setDelegate(nullptr);
}

void OVLVideoPlayerViewController::moveToVideo(const std::shared_ptr<OVLVideoModel>& video)
{
    if (!video) return;
    playbackManager()->moveToPlaybackEntry(playbackManager()->playbackEntryWithIdentifier(video->videoID()));
}

// Lifecycle ---------------------------------------------------------------------

void OVLVideoPlayerViewController::viewWillAppear(bool animated)
{
    OVLBaseVideoPlayerViewController::viewWillAppear(animated);
    // The close segue is an exit to the presenting screen.
    auto presenter = presentingViewController();
    // The close segue needs a matching action on the presenting screen. An empty one is enough,
    // and an action the presenter already has is kept.
    if (isBeingPresented() && presenter && !presenter->unwindAction(kOVLCloseVideoPlayerSegue))
        presenter->addUnwindAction(kOVLCloseVideoPlayerSegue, [](ui::StoryboardSegue&) {});
    reloadData();
    castDeviceController()->reconnectToLastDeviceIfAvailable();
    // Limited to the presentation itself: on return from the information screen a move would throw
    // the viewer back to the first video.
    if (isBeingPresented()) moveToVideo(initialVideoModel_);
    closing_ = false;
}

void OVLVideoPlayerViewController::viewDidAppear(bool animated)
{
    OVLBaseVideoPlayerViewController::viewDidAppear(animated);
    // Coming back from a covering screen is not a new page view, and media tracking is already set
    // up.
    if (!isBeingPresented()) return;
    const std::string title = initialVideoModel_ ? initialVideoModel_->presentationTitle() : std::string();
    OVLAnalyticsUtility::trackStateForPage(OVLAnalyticsUtility::pageNameForSectionName("Video", title),
                                           OVLAnalyticsUtility::screenLoadDictionaryWithSectionName("Video", title));
    openMediaTracking();
}

void OVLVideoPlayerViewController::viewWillDisappear(bool animated)
{
    OVLBaseVideoPlayerViewController::viewWillDisappear(animated);
    dismissVideoLoadingIndicator();
    // The delegate may drop the last reference to this screen inside its callback; the local
    // pointer keeps the object alive until the method ends.
    auto keepAlive = weak_from_this().lock();
    if (auto d = closeDelegate.lock(); d && d->willCloseVideoPlayerViewController)
        d->willCloseVideoPlayerViewController(*this, lastActiveVideoIndex_);
}

void OVLVideoPlayerViewController::viewDidDisappear(bool animated)
{
    // Read once before the base call, so both blocks below act on the same answer.
    const bool dismissed = isBeingDismissed();
    if (dismissed) {
        // Cleared first, so an item that becomes ready late cannot open tracking or start playing
        // after the dismissal.
        preparedForPlaybackBlock = nullptr;
        // The watched time has to be read before the engine's data is unloaded.
        handleVideoCompletion();
        playbackManager()->unloadEnqueuedData();
    }
    OVLBaseVideoPlayerViewController::viewDidDisappear(animated);
    dismissVideoLoadingIndicator();
    if (dismissed) {
        // Observers go only on dismissal; while another screen merely covers the player, they stay
        // active.
        subclassNotices_.clear();
        videoObserver_.unobserveAll();
        closing_ = false;
    }
}

}  // namespace ovl
