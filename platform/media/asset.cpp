/*
 * Loads the description of one movie through the media back-end and answers property reads from
 * it. A single state covers all keys: a first request starts the load, later ones queue their
 * completions, and either finishLoad or cancelLoading empties that queue. One mutex guards state,
 * description, error and queue; completions run after it is released, because they may call back
 * into the asset.
 */
#include "platform/media/asset.h"

#include "platform/foundation/object_class.h"
#include "platform/media/media_error.h"

namespace media {

const foundation::ClassInfo& Asset::staticClassInfo()
{
    static const foundation::ClassInfo info = foundation::ClassBuilder<Asset>("AVURLAsset", Object::staticClassInfo())
                                                  .readonly("playable", &Asset::isPlayable)
                                                  .readonly("hasProtectedContent", &Asset::hasProtectedContent)
                                                  .readonly("URL", &Asset::url)
                                                  .build();
    return info;
}

Asset::Asset(std::string url) : url_(std::move(url)) {}

bool Asset::knownKey(const std::string& key)
{
    return key == kAssetKeyPlayable || key == kAssetKeyHasProtectedContent || key == kAssetKeyDuration ||
           key == kAssetKeyTracks || key == kAssetKeyMediaSelection;
}

void Asset::loadValuesAsynchronously(const std::vector<std::string>&, std::function<void()> completion)
{
    // One load answers every key: the back-end reads the whole description at once.
    std::shared_ptr<std::atomic<bool>> startWith;
    {
        std::lock_guard lock(mutex_);
        // Three cases: not started or cancelled starts a load, loading only joins the queue, and
        // loaded or failed leaves the completion to run at once below. A failed load is therefore
        // not tried again.
        if (state_ == LoadState::NotStarted || state_ == LoadState::Cancelled || state_ == LoadState::Loading) {
            waiting_.push_back(std::move(completion));
            if (state_ != LoadState::Loading) {
                state_ = LoadState::Loading;
                // A fresh flag per load: the cancelled load's callback still sees its own flag set
                // after a new load starts.
                cancelled_ = std::make_shared<std::atomic<bool>>(false);
                startWith = cancelled_;
            }
            // A moved-from std::function has no specified value, so it is cleared for the test
            // below.
            completion = nullptr;
        }
    }
    if (completion) return completion();
    if (!startWith) return;
    // The load holds the asset until it ends, as the platform does.
    auto self = std::static_pointer_cast<Asset>(shared_from_this());
    mediaBackend().loadAsset(url_, startWith, [self, startWith](AssetLoadResult result) {
        if (!startWith->load()) self->finishLoad(std::move(result));
    });
}

void Asset::cancelLoading()
{
    std::vector<std::function<void()>> waiting;
    {
        std::lock_guard lock(mutex_);
        if (state_ != LoadState::Loading) return;
        cancelled_->store(true);
        state_ = LoadState::Cancelled;
        // Swapping under the lock takes each completion out exactly once, even when the load ends
        // at the same time.
        waiting.swap(waiting_);
    }
    for (auto& block : waiting)
        if (block) block();
}

void Asset::finishLoad(AssetLoadResult result)
{
    std::vector<std::function<void()>> waiting;
    {
        std::lock_guard lock(mutex_);
        if (state_ != LoadState::Loading) return;
        description_ = std::move(result.description);
        error_ = std::move(result.error);
        // The description alone decides: a result with both a description and an error counts as
        // loaded.
        state_ = description_ ? LoadState::Loaded : LoadState::Failed;
        waiting.swap(waiting_);
    }
    for (auto& block : waiting)
        if (block) block();
}

KeyValueStatus Asset::statusOfValue(const std::string& key, foundation::Error* error) const
{
    std::lock_guard lock(mutex_);
    // An unknown key fails in whatever state the load is; the known keys all share the one state.
    if (!knownKey(key)) {
        if (error) *error = mediaError(kMediaErrorUnknown, "The asset has no key \"" + key + "\".");
        return KeyValueStatus::Failed;
    }
    switch (state_) {
    case LoadState::NotStarted: return KeyValueStatus::Unknown;
    case LoadState::Loading: return KeyValueStatus::Loading;
    case LoadState::Cancelled: return KeyValueStatus::Cancelled;
    case LoadState::Failed:
        if (error) *error = error_;
        return KeyValueStatus::Failed;
    case LoadState::Loaded: break;
    }
    return KeyValueStatus::Loaded;
}

std::optional<AssetDescription> Asset::description() const
{
    std::lock_guard lock(mutex_);
    // A copy made under the lock, so the getters can read it after the lock is gone.
    return description_;
}

bool Asset::isPlayable() const
{
    const auto d = description();
    return d && d->playable;
}

bool Asset::hasProtectedContent() const
{
    const auto d = description();
    return d && d->hasProtectedContent;
}

MediaTime Asset::duration() const
{
    const auto d = description();
    return d ? d->duration : MediaTime::invalid();
}

std::vector<TrackDescription> Asset::tracks() const
{
    const auto d = description();
    return d ? d->tracks : std::vector<TrackDescription>{};
}

std::vector<TrackDescription> Asset::tracksWithMediaType(const std::string& mediaType) const
{
    std::vector<TrackDescription> found;
    for (auto& track : tracks())
        if (track.mediaType == mediaType) found.push_back(track);
    return found;
}

std::optional<MediaSelectionGroup> Asset::mediaSelectionGroupForMediaCharacteristic(const std::string& characteristic) const
{
    const auto d = description();
    // Only the legible characteristic can match, and a group without options counts as none.
    if (!d || characteristic != kMediaCharacteristicLegible || d->legible.options.empty()) return std::nullopt;
    return d->legible;
}

}  // namespace media
