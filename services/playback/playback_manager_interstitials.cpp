/*
 * Chooses, renders and swaps the interstitials that go before videos, either as movies in the
 * player's queue or drawn natively by the delegate. Picture in picture and external playback
 * decide the mode; a change of mode clears the attributes cache and rebuilds the queue behind the
 * current item. A movie comes from the rendered file of the video or else from a shipped default,
 * and a rendering that finishes in time replaces a queued default. Asynchronous callbacks hold the
 * manager weakly and do nothing once it is gone.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "services/data/local_urls.h"
#include "services/playback/video_playback_manager.h"
#include "platform/foundation/file_error.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"

namespace ovl {

namespace {

// The category of the shipped blue movie that stands in for a category without one of its own.
constexpr const char* kBlueDefaultInterstitialCategory = "default";

std::string lowerCased(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool fileExists(const std::filesystem::path& path)
{
    // The error_code overload doesn't throw: a path that can't be examined counts as no file.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

bool OVLVideoPlaybackManager::shouldUseRenderedInterstitial() const
{
    if (!ovl_supportsMixedContentSources()) return false;
    const bool pictureInPicture = pictureInPictureController_ && pictureInPictureController_->isPictureInPictureActive();
    // After an unknown error during external playback, this route stops counting until
    // playerExternalPlaybackActiveDidChange clears the flag.
    const bool airplay = queuePlayer_->isExternalPlaybackActive() && !hasEncounteredAVErrorUnknownWhileUsingAirplay_;
    return pictureInPicture || airplay;
}

void OVLVideoPlaybackManager::playerExternalPlaybackActiveDidChange()
{
    // Cleared before the mode is worked out, as shouldUseRenderedInterstitial reads it; otherwise
    // an earlier error would still count against the new state.
    hasEncounteredAVErrorUnknownWhileUsingAirplay_ = false;
    setPipOrAirplayActive(shouldUseRenderedInterstitial());
}

void OVLVideoPlaybackManager::setPipOrAirplayActive(bool active)
{
    // An unchanged mode must leave the queue alone, since the rebuild below cancels loads and
    // removes items.
    if (active == pipOrAirplayActive_) return;
    pipOrAirplayActive_ = active;
    interstitialAttributesCache_.clear();
    updateQueueInterstitialsForCurrentState();
}

void OVLVideoPlaybackManager::updateQueueInterstitialsForCurrentState()
{
    // Pending loads go first, so that none of them adds to the queue being rebuilt.
    cancelAssetLoads();
    auto current = asOVLPlayerItem(queuePlayer_->currentItem());
    const auto items = queuePlayer_->items();
    for (const auto& queued : items) {
        auto item = asOVLPlayerItem(queued);
        // Items sharing the current item's content identifier stay, so a playing interstitial
        // keeps its own video behind it. With no current item, or one of another type, everything
        // is removed. The loop runs over a copy of the list because removal changes the queue.
        if (!current || !item || item->ovl_contentID() != current->ovl_contentID()) queuePlayer_->removeItem(queued);
    }
    playbackEntryInTransition_ = current ? playbackEntryWithIdentifier(current->ovl_contentID()) : nullptr;
    addNextPlaybackEntry();
}

void OVLVideoPlaybackManager::removeInterstitialsFromQueueAfterCurrentItem()
{
    const auto current = queuePlayer_->currentItem();
    const auto items = queuePlayer_->items();
    for (const auto& queued : items) {
        auto item = asOVLPlayerItem(queued);
        // The current item stays even if it is an interstitial itself, so playback isn't
        // interrupted.
        if (queued != current && item && item->ovl_contentType() == OVLPlayerItemContentTypeInterstitial)
            queuePlayer_->removeItem(queued);
    }
    auditAndLogCurrentPlayerQueue();
}

void OVLVideoPlaybackManager::playNativeInterstitial(bool animated, const OVLPlaybackEntryRef& entry)
{
    // One native interstitial at a time, and none while an entry is in transition.
    if (showingNativeInterstitial_ || playbackEntryInTransition_) return;
    auto delegate = delegate_.lock();
    if (!delegate || !delegate->presentNativeInterstitial) {
        // Nobody draws the interstitial, so nothing is waited for.
        queuePlayer_->setRate(1);
        return;
    }
    queuePlayer_->setRate(0);
    auto datasource = datasource_.lock();
    OVLInterstitialAttributesRef attributes;
    // Asks the datasource directly, past the cache. Attributes may be null here and are passed on
    // as such.
    if (datasource && datasource->interstitialAttributesForPlaybackEntry)
        attributes = datasource->interstitialAttributesForPlaybackEntry(entry);
    // Set before the delegate is called: if it ran the completion at once, setting the flag
    // afterwards would leave it true and block later interstitials.
    showingNativeInterstitial_ = true;
    std::weak_ptr<OVLVideoPlaybackManager> weak = weak_from_this();
    delegate->presentNativeInterstitial(*this, animated, entry, attributes, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->showingNativeInterstitial_ = false;
        self->queuePlayer_->setRate(1);
    });
}

OVLInterstitialAttributesRef OVLVideoPlaybackManager::interstitialAttributesForPlaybackEntry(const OVLPlaybackEntryRef& entry)
{
    const auto cached = interstitialAttributesCache_.find(entry->videoIdentifier);
    if (cached != interstitialAttributesCache_.end()) return cached->second;
    auto datasource = datasource_.lock();
    if (!datasource || !datasource->interstitialAttributesForPlaybackEntry) return nullptr;
    auto attributes = datasource->interstitialAttributesForPlaybackEntry(entry);
    // Only attributes that exist are cached, so an entry without any is asked for again next time.
    if (attributes) interstitialAttributesCache_[entry->videoIdentifier] = attributes;
    return attributes;
}

std::optional<OVLVideoPlaybackManager::InterstitialMovie> OVLVideoPlaybackManager::interstitialMovieForPlaybackEntry(
    const OVLPlaybackEntryRef& entry) const
{
    // The search goes from most to least specific: the video's rendered file, the shipped movie of
    // its category, then the default one. For the category "News" the shipped names tried are
    // "news" and "default". The flag in the result is true for shipped movies; nothing is returned
    // when no file exists.
    const auto rendered = OVLLocalURLs::ovl_cachedInterstitialAssetURLForVideoID(entry->videoIdentifier);
    if (fileExists(rendered)) return InterstitialMovie{rendered.string(), false};
    for (const std::string& category : {lowerCased(entry->category), std::string(kBlueDefaultInterstitialCategory)}) {
        const auto shipped = OVLLocalURLs::ovl_defaultInterstitialURLForCategory(category, true);
        if (fileExists(shipped)) return InterstitialMovie{shipped.string(), true};
    }
    return std::nullopt;
}

void OVLVideoPlaybackManager::prepareRenderedInterstitialForPlaybackEntry(
    const OVLPlaybackEntryRef& entry, bool overwriteExisting, std::function<void(const std::string&)> success,
    std::function<void(const foundation::Error&)> failure)
{
    const auto target = OVLLocalURLs::ovl_cachedInterstitialAssetURLForVideoID(entry->videoIdentifier);
    // Overwriting deletes the old file first, so the check below no longer finds it and the
    // composer runs. Without overwriting, an existing file is reported at once and nothing is
    // rendered.
    if (overwriteExisting && fileExists(target)) {
        std::error_code code;
        if (!std::filesystem::remove(target, code)) return failure(foundation::fileError(code, foundation::FileAccess::Write, target.string()));
    }
    if (fileExists(target)) return success(target.string());
    // From here the composer owns both callbacks. Without attributes or a composer, failure is
    // called before this method returns.
    auto attributes = interstitialAttributesForPlaybackEntry(entry);
    if (!attributes || !composer_)
        return failure(
            foundation::Error::withDescription(kOVLVideoPlayerErrorDomain, 6, "Unable to generate interstitial"));
    composer_(attributes, target.string(), std::move(success), std::move(failure));
}

void OVLVideoPlaybackManager::swapInRenderedInterstitial(const OVLPlaybackEntryRef& entry)
{
    std::weak_ptr<OVLVideoPlaybackManager> weak = weak_from_this();
    const std::int64_t identifier = entry->videoIdentifier;
    // Shared by rendering and loading: either failure only logs and leaves the queued default in
    // place.
    auto keepDefault = [](const foundation::Error& error) {
        foundation::logf("Failed to load rendered interstitial asset. Continuing with default interstitial. %s",
                         error.description().c_str());
    };
    prepareRenderedInterstitialForPlaybackEntry(
        entry, true,
        [weak, identifier, entry, keepDefault](const std::string& path) {
            auto self = weak.lock();
            if (!self) return;
            self->enqueueAssetLoad(
                foundation::Url::fileURLWithPath(path).absoluteString(),
                [weak, identifier, entry](const std::shared_ptr<media::Asset>& asset) {
                    auto engine = weak.lock();
                    if (!engine) return;
                    auto queued = engine->playerItemWithVideoIdentifier(identifier, OVLPlayerItemContentTypeInterstitial);
                    // Time has passed since the request, so the queue is looked up afresh. The
                    // swap needs an interstitial for this video that is still queued, is still the
                    // default and isn't already playing.
                    if (!queued || !queued->isDefaultInterstitial || queued == engine->queuePlayer_->currentItem()) {
                        foundation::log(
                            "Rendered interstitial arrived too late for playback. It's cached for next time though.");
                        return;
                    }
                    auto rendered = OVLPlayerItem::playerItem(asset, identifier, OVLPlayerItemContentTypeInterstitial);
                    foundation::Error error;
                    if (ovl_replaceItem(*engine->queuePlayer_, queued, rendered, &error))
                        foundation::logf("Replaced default interstitial with rendered interstitial for playback entry: %s",
                                         entry->description().c_str());
                    else
                        foundation::logf("Failed to replace default interstitial with rendered interstitial. %s",
                                         error.description().c_str());
                    engine->auditAndLogCurrentPlayerQueue();
                },
                keepDefault);
        },
        keepDefault);
}

void OVLVideoPlaybackManager::purgeDefaultRenderedInterstitials()
{
    // A directory that doesn't exist is no error for remove_all, so purging twice is harmless and
    // logs nothing.
    std::error_code error;
    std::filesystem::remove_all(OVLLocalURLs::ovl_defaultInterstitialDirectory(), error);
    if (error) foundation::logf("Error deleting default rendered interstitials: %s", error.message().c_str());
}

void OVLVideoPlaybackManager::purgeDynamicRenderedInterstitials()
{
    std::error_code error;
    std::filesystem::remove_all(OVLLocalURLs::ovl_interstitialCacheDirectory(), error);
    if (error) foundation::logf("Error deleting dynamic rendered interstitials: %s", error.message().c_str());
}

}  // namespace ovl
