/*
 * Drives one queue player through an ordered list of entries and loads the next entry ahead of
 * time. A move loads an entry's assets, wraps them as player items and queues them; the resulting
 * change of current item updates the current entry, tells the delegate what finished and began,
 * and starts the next preload. A request counter silences the callbacks of superseded loads.
 * pipOrAirplayActive_ decides whether an interstitial is queued as an item before its video. The
 * list has to be filled by reloadData before a move, because items of unlisted entries are not
 * queued.
 */
#include "services/playback/video_playback_manager.h"

#include <algorithm>

#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/media/audio_session.h"
#include "platform/media/media_error.h"

namespace ovl {

namespace {

constexpr int kUserInitiatedQualityOfService = 25;

foundation::Error invalidURLError()
{
    return foundation::Error::withDescription(kOVLVideoPlayerErrorDomain, 1, "Unable to play asset with invalid URL.");
}

// A missing delegate or an empty slot turns the call into nothing. Callers pass a locked
// shared_ptr, which keeps the delegate alive until its callback returns.
template <class Slot, class... Args>
void tell(const std::shared_ptr<OVLVideoPlaybackManagerDelegate>& delegate, Slot OVLVideoPlaybackManagerDelegate::*slot,
          Args&&... args)
{
    if (delegate && delegate.get()->*slot) (delegate.get()->*slot)(std::forward<Args>(args)...);
}

}  // namespace

std::shared_ptr<OVLVideoPlaybackManager> OVLVideoPlaybackManager::sharedVideoPlaybackManager()
{
    static const std::shared_ptr<OVLVideoPlaybackManager> shared = make();
    return shared;
}

std::shared_ptr<OVLVideoPlaybackManager> OVLVideoPlaybackManager::make()
{
    // setUp is a separate step because weak_from_this() yields an empty pointer until a shared_ptr
    // owns the object. Observers registered from the constructor would never reach the engine.
    std::shared_ptr<OVLVideoPlaybackManager> engine(new OVLVideoPlaybackManager());
    engine->setUp();
    return engine;
}

OVLVideoPlaybackManager::OVLVideoPlaybackManager() = default;

OVLVideoPlaybackManager::~OVLVideoPlaybackManager()
{
    playerObserver_.unobserveAll();
    currentItemNotices_.clear();
    pictureInPictureActiveObservation_.reset();
    cancelAssetLoads();
    // Delayed calls are aimed at the engine's raw address, so they must be cancelled before that
    // address stops being valid.
    foundation::RunLoop::main().cancelPerforms(this);
}

void OVLVideoPlaybackManager::setUp()
{
    // A failure of the audio session is only logged; the engine still builds its player and goes
    // on.
    auto& session = media::AudioSession::sharedInstance();
    foundation::Error error;
    if (!session.setCategory(media::kAudioSessionCategoryPlayback, &error))
        foundation::logf("Audio Session Category Error: %s", error.description().c_str());
    if (!session.setActive(true, &error))
        foundation::logf("Audio Session Activation Error: %s", error.description().c_str());

    assetLoadingQueue_->setMaxConcurrentOperationCount(1);
    assetLoadingQueue_->qualityOfService = kUserInitiatedQualityOfService;
    assetLoadingQueue_->setSuspended(false);

    queuePlayer_ = media::QueuePlayer::make();
    queuePlayer_->setRate(0);
    queuePlayer_->setVolume(1.0f);
    // The queue moves on by itself at the end of an item, so playerCurrentItemDidChange handles
    // natural ends as well as explicit advances.
    queuePlayer_->setActionAtItemEnd(media::ActionAtItemEnd::Advance);
    // The engine owns the observer and the observer owns these callbacks. A strong capture would
    // close that circle and keep the engine alive.
    std::weak_ptr<OVLVideoPlaybackManager> weak = weak_from_this();
    playerObserver_.observe(queuePlayer_, "currentItem", foundation::ObservingOptions::New | foundation::ObservingOptions::Old,
                            [weak](const foundation::Change&) {
                                if (auto self = weak.lock()) self->playerCurrentItemDidChange();
                            });
    // Initial runs the handler once at registration, so the starting state is handled without
    // waiting for a change.
    playerObserver_.observe(queuePlayer_, "externalPlaybackActive",
                            foundation::ObservingOptions::Initial | foundation::ObservingOptions::New,
                            [weak](const foundation::Change&) {
                                if (auto self = weak.lock()) self->playerExternalPlaybackActiveDidChange();
                            });
    playerObserver_.observe(queuePlayer_, "currentItem.status", foundation::ObservingOptions::New,
                            [weak](const foundation::Change&) {
                                if (auto self = weak.lock()) self->playerCurrentItemStatusDidChange();
                            });
}

void OVLVideoPlaybackManager::setDelegate(const std::shared_ptr<OVLVideoPlaybackManagerDelegate>& delegate)
{
    // Compared before delegate_ is overwritten, so setting the same delegate again does not
    // trigger the restoration. The delegate is held weakly, and its owner has to keep it alive.
    const bool different = delegate != delegate_.lock();
    delegate_ = delegate;
    if (different) restorePlayerUIFromPictureInPictureIfNeeded();
}

std::vector<std::string> OVLVideoPlaybackManager::assetKeysToLoad()
{
    auto keys = GVNAVAssetLoadingOperation::assetKeysRequiredForPlayback();
    keys.push_back(media::kAssetKeyTracks);
    keys.push_back(media::kAssetKeyDuration);
    return keys;
}

// The list

bool OVLVideoPlaybackManager::isListed(const OVLPlaybackEntryRef& entry) const
{
    return std::find(orderedPlaybackEntries_.begin(), orderedPlaybackEntries_.end(), entry) !=
           orderedPlaybackEntries_.end();
}

OVLPlaybackEntryRef OVLVideoPlaybackManager::nextPlaybackEntry() const
{
    // Entries are matched by pointer here, not by identifier. In a list A, B, C with B current the
    // result is C; with C current, or with no current entry, it is null.
    const auto at = std::find(orderedPlaybackEntries_.begin(), orderedPlaybackEntries_.end(), currentPlaybackEntry_);
    if (!currentPlaybackEntry_ || at == orderedPlaybackEntries_.end() || at + 1 == orderedPlaybackEntries_.end())
        return nullptr;
    return *(at + 1);
}

OVLPlaybackEntryRef OVLVideoPlaybackManager::previousPlaybackEntry() const
{
    const auto at = std::find(orderedPlaybackEntries_.begin(), orderedPlaybackEntries_.end(), currentPlaybackEntry_);
    if (!currentPlaybackEntry_ || at == orderedPlaybackEntries_.end() || at == orderedPlaybackEntries_.begin())
        return nullptr;
    return *(at - 1);
}

OVLPlaybackEntryRef OVLVideoPlaybackManager::playbackEntryWithIdentifier(std::int64_t identifier) const
{
    for (const auto& entry : orderedPlaybackEntries_)
        if (entry->videoIdentifier == identifier) return entry;
    return nullptr;
}

std::shared_ptr<OVLPlayerItem> OVLVideoPlaybackManager::playerItemWithVideoIdentifier(std::int64_t identifier,
                                                                                      std::uint32_t contentType) const
{
    for (const auto& queued : queuePlayer_->items()) {
        auto item = asOVLPlayerItem(queued);
        // The identifier alone is not enough, since an entry's interstitial and video share it;
        // the content type tells them apart.
        if (item && item->ovl_contentID() == identifier && item->ovl_contentType() == contentType) return item;
    }
    return nullptr;
}

bool OVLVideoPlaybackManager::isPlayingRenderedInterstitial() const
{
    auto item = asOVLPlayerItem(queuePlayer_->currentItem());
    return item && item->ovl_contentType() == OVLPlayerItemContentTypeInterstitial;
}

void OVLVideoPlaybackManager::auditAndLogCurrentPlayerQueue() const
{
    std::string lines;
    for (const auto& queued : queuePlayer_->items()) {
        auto item = asOVLPlayerItem(queued);
        if (!item) continue;
        auto entry = playbackEntryWithIdentifier(item->ovl_contentID());
        lines += "\n[" + std::to_string(item->ovl_contentID()) + "-" + item->ovl_contentTypeString() + "] " +
                 (entry ? entry->title : std::string("(null)"));
    }
    foundation::logf("Currently enqueued playback entries: (%s\n)", lines.c_str());
}

// Reload and unload

void OVLVideoPlaybackManager::reloadData()
{
    // Emptying the queue below changes the current item. While this flag is set,
    // playerCurrentItemDidChange does not report the removed item as finished.
    isReloading_ = true;
    auto datasource = datasource_.lock();
    std::vector<OVLPlaybackEntryRef> entries;
    if (datasource && datasource->orderedPlaybackEntries) entries = datasource->orderedPlaybackEntries();
    // Lists count as equal when their identifiers match in order. 1, 2, 3 against 1, 3, 2 is a
    // change; new entry objects with the same identifiers are not.
    bool changed = entries.size() != orderedPlaybackEntries_.size();
    for (std::size_t i = 0; !changed && i < entries.size(); ++i)
        changed = entries[i]->videoIdentifier != orderedPlaybackEntries_[i]->videoIdentifier;
    // An unchanged list is left alone only while needsPictureInPictureRestoration() holds;
    // playback and the old entry objects then stay. Otherwise the queue is torn down even for an
    // identical list. The new list is stored last because unloadEnqueuedData clears the stored
    // one.
    if (!(needsPictureInPictureRestoration() && !changed)) {
        currentItemNotices_.clear();
        unloadEnqueuedData();
        unloadPictureInPictureData();
        setupPictureInPicture();
        pipOrAirplayActive_ = shouldUseRenderedInterstitial();
        orderedPlaybackEntries_ = std::move(entries);
    }
    isReloading_ = false;
}

void OVLVideoPlaybackManager::unloadEnqueuedData()
{
    // Loads are cancelled first, so that a late result cannot put an item back into the emptied
    // queue.
    cancelAssetLoads();
    queuePlayer_->setRate(0);
    queuePlayer_->removeAllItems();
    // Clearing the current entry also calls addNextPlaybackEntry, which finds no next entry
    // without a current one and so loads nothing.
    setCurrentPlaybackEntry(nullptr);
    playbackEntryInTransition_ = nullptr;
    pendingPlaybackEntry_ = nullptr;
    orderedPlaybackEntries_.clear();
    auditAndLogCurrentPlayerQueue();
    showingNativeInterstitial_ = false;
    stallRetryCount_ = 0;
    foundation::RunLoop::main().cancelPerforms(this, "stall");
    dropUserActivity();
}

// Moving

void OVLVideoPlaybackManager::moveToPlaybackEntry(const OVLPlaybackEntryRef& entry) { moveToPlaybackEntry(entry, false); }

void OVLVideoPlaybackManager::reloadPlaybackEntry(const OVLPlaybackEntryRef& entry) { moveToPlaybackEntry(entry, true); }

void OVLVideoPlaybackManager::moveToPlaybackEntry(const OVLPlaybackEntryRef& entry, bool force)
{
    if (!entry) return;
    // A move to the entry that is already current does nothing, even when it comes as a different
    // object with the same identifier. Only a forced move loads it again.
    if (!force && currentPlaybackEntry_ && currentPlaybackEntry_->videoIdentifier == entry->videoIdentifier) return;
    const auto& url = entry->contentURL;
    // A URL without a scheme or host is reported as a failed video with error code 1, before the
    // queue or the pending entry is touched.
    if (!url || url->scheme().empty() || url->host().empty()) {
        playbackFailedForPlaybackEntry(entry, OVLPlayerItemContentTypeVideo, invalidURLError());
        return;
    }
    if (force) {
        // A retry: the current item goes first, so the entry loads again. An
        // interstitial still on screen stays there: the video waits for its end.
        cancelAssetLoads();
        queuePlayer_->setRate(0);
        queuePlayer_->removeAllItems();
    }
    pendingPlaybackEntry_ = entry;
    const bool rendered = pipOrAirplayActive_;
    if (auto next = asOVLPlayerItem(ovl_nextItem(*queuePlayer_))) {
        // The preloaded item can be used only if it is the one the entry must start with. With 6's
        // video playing and 7's video next, a move to 7 just advances when pipOrAirplayActive_ is
        // false. When it is true, 7 has to start with its interstitial, so the entry is loaded
        // afresh.
        const std::uint32_t starting = rendered ? OVLPlayerItemContentTypeInterstitial : OVLPlayerItemContentTypeVideo;
        if (next->ovl_contentID() == entry->videoIdentifier && next->ovl_contentType() == starting) {
            queuePlayer_->advanceToNextItem();
            return;
        }
    }
    if (needsPictureInPictureRestoration()) return;
    if (!currentPlaybackEntry_)
        playNativeInterstitial(false, entry);
    else if (!rendered)
        playNativeInterstitial(true, entry);
    std::weak_ptr<OVLVideoPlaybackManager> weak = weak_from_this();
    addPlaybackEntry(
        entry, true,
        [weak](const std::shared_ptr<OVLPlayerItem>& interstitial, const std::shared_ptr<OVLPlayerItem>&) {
            auto self = weak.lock();
            // pipOrAirplayActive_ is read again because it may have changed during the load. A
            // null interstitial means that only the video was queued, and this callback then
            // leaves the rate alone.
            if (self && interstitial && self->pipOrAirplayActive_) self->queuePlayer_->setRate(1);
        },
        [weak, entry](const std::optional<foundation::Error>& error) {
            auto self = weak.lock();
            if (!self) return;
            self->queuePlayer_->setRate(0);
            self->playbackFailedForPlaybackEntry(entry, OVLPlayerItemContentTypeVideo, error);
        });
}

void OVLVideoPlaybackManager::addNextPlaybackEntry()
{
    // The preload ignores both outcomes. If it fails, the entry is simply not queued, and a later
    // move to it loads it again and reports the failure then.
    if (auto next = nextPlaybackEntry()) addPlaybackEntry(next, false, [](auto&, auto&) {}, [](auto&) {});
}

bool OVLVideoPlaybackManager::insertPlayerItem(const std::shared_ptr<OVLPlayerItem>& item,
                                               const std::shared_ptr<media::PlayerItem>& after, foundation::Error* error)
{
    bool inserted = false;
    // The list may have been reloaded while the assets were loading, so an item whose entry is
    // gone is not queued. In that case the result is false and error is left as it was.
    if (playbackEntryWithIdentifier(item->ovl_contentID())) inserted = ovl_insertPlayerItem(*queuePlayer_, item, after, error);
    auditAndLogCurrentPlayerQueue();
    return inserted;
}

void OVLVideoPlaybackManager::addPlaybackEntry(const OVLPlaybackEntryRef& entry, bool playNext, ItemsSuccess success,
                                               ItemsFailure failure)
{
    // Remembers the item that is current when the move begins. What is queued behind it goes at
    // once, but the item itself stays until the new ones are ready, so the player is not left
    // empty during the load.
    std::shared_ptr<media::PlayerItem> current;
    if (playNext) {
        current = queuePlayer_->currentItem();
        ovl_removeItemsAfterItem(*queuePlayer_, current);
        auditAndLogCurrentPlayerQueue();
    }
    std::weak_ptr<OVLVideoPlaybackManager> weak = weak_from_this();
    auto placed = [weak, playNext, current, success, failure](const std::shared_ptr<OVLPlayerItem>& interstitial,
                                                                const std::shared_ptr<OVLPlayerItem>& video) {
        auto self = weak.lock();
        if (!self) return;
        foundation::Error error;
        // Decided when the items are placed, not when the load began. If pipOrAirplayActive_ was
        // cleared in between, a loaded interstitial is dropped and only the video is queued.
        const bool rendered = self->pipOrAirplayActive_ && interstitial;
        if (!video) return failure(std::nullopt);
        if (playNext) {
            if (rendered && !self->insertPlayerItem(interstitial, nullptr, &error)) return failure(error);
            if (!self->insertPlayerItem(video, nullptr, &error)) return failure(error);
            // The queue is now old item, interstitial if rendered, video, and the advance leaves
            // the old item. If the old item ended during the load, the player has already moved
            // on, and another advance would skip one of the new items.
            if (current && self->queuePlayer_->currentItem() == current) self->queuePlayer_->advanceToNextItem();
            return success(rendered ? interstitial : nullptr, video);
        }
        if (rendered) {
            // The video may have been preloaded before an interstitial was called for. With 6's
            // video and 7's video queued, the interstitial takes the place of 7's video, and the
            // fresh video is appended: 6 video, 7 interstitial, 7 video. If the interstitial is
            // refused, the video is still tried and success receives a null interstitial.
            const auto queuedVideo = self->playerItemWithVideoIdentifier(video->ovl_contentID(), OVLPlayerItemContentTypeVideo);
            const bool interstitialPlaced =
                queuedVideo ? ovl_replaceItem(*self->queuePlayer_, queuedVideo, interstitial, &error)
                            : self->insertPlayerItem(interstitial, nullptr, &error);
            if (!self->insertPlayerItem(video, nullptr, &error)) return failure(error);
            return success(interstitialPlaced ? interstitial : nullptr, video);
        }
        if (!self->insertPlayerItem(video, nullptr, &error)) return failure(error);
        success(nullptr, video);
    };
    generatePlayerItemsForPlaybackEntry(entry, placed, failure);
}

// Loading

void OVLVideoPlaybackManager::cancelAssetLoads()
{
    // Raising the counter makes callbacks already under way fall silent: a load that captured 4
    // finds 5 and reports neither success nor failure. Cancelling the operations alone would not
    // cover a result that is already being delivered.
    ++loadRequest_;
    for (const auto& operation : assetLoadingQueue_->operations())
        if (auto load = std::dynamic_pointer_cast<GVNAVAssetLoadingOperation>(operation)) load->cancelLoad();
    assetLoadingQueue_->cancelAllOperations();
}

void OVLVideoPlaybackManager::enqueueAssetLoad(const std::string& url, GVNAVAssetLoadingOperation::Success success,
                                               GVNAVAssetLoadingOperation::Failure failure)
{
    // A load that a newer request superseded or that was cancelled reports nothing.
    const std::uint64_t request = loadRequest_;
    std::weak_ptr<OVLVideoPlaybackManager> weak = weak_from_this();
    auto current = [weak, request] {
        auto self = weak.lock();
        return self && self->loadRequest_ == request;
    };
    assetLoadingQueue_->addOperation(std::make_shared<GVNAVAssetLoadingOperation>(
        url, assetKeysToLoad(),
        [current, success](const std::shared_ptr<media::Asset>& asset) {
            if (current()) success(asset);
        },
        [current, failure](const foundation::Error& error) {
            if (current()) failure(error);
        }));
}

void OVLVideoPlaybackManager::generatePlayerItemsForPlaybackEntry(const OVLPlaybackEntryRef& entry,
                                                                  ItemsSuccess success, ItemsFailure failure)
{
    // There is one active request for the whole engine, so loading an entry drops an unfinished
    // preload or move.
    cancelAssetLoads();
    const std::string videoURL = entry->contentURL->absoluteString();
    const std::int64_t identifier = entry->videoIdentifier;
    std::weak_ptr<OVLVideoPlaybackManager> weak = weak_from_this();
    // Shared by both paths below. The interstitial path calls it only after its movie has loaded,
    // and the video then joins the same request number, so one cancellation covers both loads.
    auto loadVideo = [this, weak, videoURL, identifier, entry, failure](auto done) {
        enqueueAssetLoad(
            videoURL,
            [weak, identifier, entry, done](const std::shared_ptr<media::Asset>& asset) {
                auto self = weak.lock();
                // A result for an entry no longer in the list is dropped without calling done or
                // failure.
                if (!self || !self->isListed(entry)) return;
                done(OVLPlayerItem::playerItem(asset, identifier, OVLPlayerItemContentTypeVideo));
            },
            [failure](const foundation::Error& error) { failure(error); });
    };
    const auto movie = pipOrAirplayActive_ ? interstitialMovieForPlaybackEntry(entry) : std::nullopt;
    // The movie is loaded before the video, and success waits for both so that they can be queued
    // as a pair. A movie that fails to load fails the entry's whole request.
    if (movie) {
        const bool isDefault = movie->isDefault;
        enqueueAssetLoad(
            foundation::Url::fileURLWithPath(movie->path).absoluteString(),
            [weak, identifier, isDefault, entry, loadVideo, success](const std::shared_ptr<media::Asset>& asset) {
                auto self = weak.lock();
                if (!self) return;
                auto interstitial = OVLPlayerItem::playerItem(asset, identifier, OVLPlayerItemContentTypeInterstitial);
                interstitial->isDefaultInterstitial = isDefault;
                loadVideo([interstitial, success](const std::shared_ptr<OVLPlayerItem>& video) {
                    success(interstitial, video);
                });
                if (isDefault) self->swapInRenderedInterstitial(entry);
            },
            [failure](const foundation::Error& error) { failure(error); });
    } else {
        loadVideo([success](const std::shared_ptr<OVLPlayerItem>& video) { success(nullptr, video); });
    }
    assetLoadingQueue_->setSuspended(false);
}

// The current item

void OVLVideoPlaybackManager::playerCurrentItemDidChange()
{
    auto item = asOVLPlayerItem(queuePlayer_->currentItem());
    auto old = observedCurrentItem_;
    // Foreign items count as null here, so a change between two of them, or a repeated notice for
    // the same item, ends at this line.
    if (item == old) return;
    // Stored before any delegate call or rate change, so that a further item change they cause is
    // compared with the new item and not the old one.
    observedCurrentItem_ = item;
    currentItemNotices_.clear();
    auto delegate = delegate_.lock();
    // An item that left with an error is not reported as finished; the failure methods below deal
    // with it. The finish call comes before the begin call for the new item, and its entry is null
    // if the old item's entry has left the list.
    if (old && !old->error() && !isReloading_) {
        auto oldEntry = playbackEntryWithIdentifier(old->ovl_contentID());
        if (old->ovl_contentType() == OVLPlayerItemContentTypeVideo)
            tell(delegate, &OVLVideoPlaybackManagerDelegate::didFinishVideo, *this, oldEntry);
        else if (old->ovl_contentType() == OVLPlayerItemContentTypeInterstitial)
            tell(delegate, &OVLVideoPlaybackManagerDelegate::didFinishRenderedInterstitial, *this, oldEntry);
    }
    auto entry = item ? playbackEntryWithIdentifier(item->ovl_contentID()) : nullptr;
    if (!entry) {
        setCurrentPlaybackEntry(nullptr);
        return;
    }
    // When an interstitial gives way to its own video the entry stays the same, so this does
    // nothing and the next entry is not preloaded a second time.
    setCurrentPlaybackEntry(entry);
    if (item->ovl_contentType() == OVLPlayerItemContentTypeVideo) {
        // With pipOrAirplayActive_ set, an interstitial is a queue item of its own ahead of the
        // video, so the video starts at once. Otherwise playNativeInterstitial is called and the
        // rate is not changed here.
        if (pipOrAirplayActive_)
            queuePlayer_->setRate(1);
        else
            playNativeInterstitial(true, entry);
        tell(delegate, &OVLVideoPlaybackManagerDelegate::willBeginVideo, *this, entry);
        playbackEntryInTransition_ = nullptr;
        pendingPlaybackEntry_ = nullptr;
    } else if (item->ovl_contentType() == OVLPlayerItemContentTypeInterstitial) {
        tell(delegate, &OVLVideoPlaybackManagerDelegate::willBeginRenderedInterstitial, *this, entry);
        queuePlayer_->setRate(1);
    }
    // The delegate or the rate change may already have moved the queue on. The nested call has
    // then registered notices for the newer item, and adding this item's would mix the two.
    if (observedCurrentItem_ == item) observeCurrentItemNotices(item);
}

void OVLVideoPlaybackManager::observeCurrentItemNotices(const std::shared_ptr<OVLPlayerItem>& item)
{
    auto& center = foundation::NotificationCenter::defaultCenter();
    std::weak_ptr<OVLVideoPlaybackManager> weak = weak_from_this();
    std::weak_ptr<OVLPlayerItem> weakItem = item;
    currentItemNotices_.push_back(center.addObserver(
        media::kPlayerItemFailedToPlayToEndTimeNotification, item.get(), [weak, weakItem](const foundation::Notification&) {
            // Handled in a later main queue turn, by which time the engine or the item may be
            // gone, hence the weak pointers. A notice for an item without an error is ignored.
            foundation::MainQueue::async([weak, weakItem] {
                auto self = weak.lock();
                auto failed = weakItem.lock();
                if (self && failed && failed->error()) self->playbackFailedForPlayerItem(failed, *failed->error());
            });
        }));
    currentItemNotices_.push_back(center.addObserver(
        media::kPlayerItemPlaybackStalledNotification, item.get(), [weak](const foundation::Notification&) {
            foundation::MainQueue::async([weak] {
                if (auto self = weak.lock()) self->playerItemPlaybackStalled();
            });
        }));
}

void OVLVideoPlaybackManager::setCurrentPlaybackEntry(const OVLPlaybackEntryRef& entry)
{
    if (entry == currentPlaybackEntry_) return;
    currentPlaybackEntry_ = entry;
    if (entry)
        createUserActivity(entry->title, entry->sharingURL);
    else
        dropUserActivity();
    // Preloading is tied to the change of entry: when entry 1 becomes current, entry 2 starts to
    // load behind it.
    addNextPlaybackEntry();
}

// Failures

void OVLVideoPlaybackManager::playerCurrentItemStatusDidChange()
{
    // The observed path covers whichever item is current, so the status is read from the player
    // now. Only a failed item that carries an error goes further.
    auto item = asOVLPlayerItem(queuePlayer_->currentItem());
    if (item && item->status() == media::PlayerItemStatus::Failed && item->error())
        playbackFailedForPlayerItem(item, *item->error());
}

void OVLVideoPlaybackManager::playbackFailedForPlayerItem(const std::shared_ptr<OVLPlayerItem>& item,
                                                          const foundation::Error& error)
{
    // The failed status and the failed-to-play-to-end notice tell of one failure: it is reported once.
    if (failedItemReported_.lock() == item) return;
    // Stored as a weak pointer, so remembering the last failure does not keep the item alive.
    failedItemReported_ = item;
    playbackFailedForPlaybackEntry(playbackEntryWithIdentifier(item->ovl_contentID()), item->ovl_contentType(), error);
}

void OVLVideoPlaybackManager::playbackFailedForPlaybackEntry(const OVLPlaybackEntryRef& entry, std::uint32_t contentType,
                                                             const std::optional<foundation::Error>& error)
{
    auto delegate = delegate_.lock();
    if (contentType == OVLPlayerItemContentTypeInterstitial) {
        // An unknown media error of an interstitial during external playback is not passed to the
        // delegate. The flag is set, the interstitials behind the current item are removed and
        // playback continues with the videos. Other interstitial failures are reported to the
        // delegate.
        if (queuePlayer_->isExternalPlaybackActive() && error && error->domain() == media::kMediaErrorDomain &&
            error->code() == media::kMediaErrorUnknown) {
            hasEncounteredAVErrorUnknownWhileUsingAirplay_ = true;
            removeInterstitialsFromQueueAfterCurrentItem();
            // A failed movie that is playing would hold the queue: its video follows at once.
            auto current = asOVLPlayerItem(queuePlayer_->currentItem());
            // The advance runs only if the current item is itself a failed interstitial, so a
            // failure elsewhere in the queue does not cut off a playing video. Since the item
            // carries an error, playerCurrentItemDidChange does not report it as finished.
            if (current && current->error() && current->ovl_contentType() == OVLPlayerItemContentTypeInterstitial)
                queuePlayer_->advanceToNextItem();
            return;
        }
        if (error) tell(delegate, &OVLVideoPlaybackManagerDelegate::failedToFinishRenderedInterstitial, *this, entry, *error);
    } else if (contentType == OVLPlayerItemContentTypeVideo) {
        // A video failure is passed on even without an error, as when no video item could be made.
        // The interstitial callback takes a plain error and is called only when there is one.
        tell(delegate, &OVLVideoPlaybackManagerDelegate::failedToFinishVideo, *this, entry, error);
    }
}

}  // namespace ovl
