/*
 * Takes an item from loading its asset to playing it. attach loads the asset's keys, checks the
 * outcome and makes the source, whose notices lead to refresh on the main queue; refresh publishes
 * the source's state as properties and then tells the owning player. The playhead is not stored
 * while it runs: position() works it out from an anchor, which run and jumpTo set anew. Failure is
 * final, as attach, refresh and fail do nothing more once the status is Failed.
 */
#include "platform/media/player_item.h"

#include <algorithm>

#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/object_class.h"
#include "platform/media/media_error.h"
#include "platform/media/queue_player.h"

namespace media {

namespace {

using foundation::Value;

// Buffered media ahead of the playhead that makes playback likely to keep up.
constexpr double kKeepUpSeconds = 1.0;

const std::vector<std::string>& keysToLoad()
{
    static const std::vector<std::string> keys{kAssetKeyPlayable, kAssetKeyHasProtectedContent, kAssetKeyDuration,
                                               kAssetKeyTracks};
    return keys;
}

Value errorValue(const foundation::Error& error)
{
    return Value::dictionary(
        {{"domain", error.domain()}, {"code", error.code()}, {"description", error.localizedDescription()}});
}

}  // namespace

const foundation::ClassInfo& PlayerItem::staticClassInfo()
{
    // Duration, ranges and size are registered through their Value members, since the public
    // accessors of those names return other types.
    static const foundation::ClassInfo info =
        foundation::ClassBuilder<PlayerItem>("AVPlayerItem", Object::staticClassInfo())
            .readonly("status", &PlayerItem::status, &PlayerItem::status_)
            .readonly("duration", [](const PlayerItem& i) { return i.durationValue_; }, &PlayerItem::durationValue_)
            .readonly("playbackBufferEmpty", &PlayerItem::isPlaybackBufferEmpty, &PlayerItem::bufferEmpty_)
            .skipUnchanged()
            .readonly("playbackLikelyToKeepUp", &PlayerItem::isPlaybackLikelyToKeepUp, &PlayerItem::likelyToKeepUp_)
            .skipUnchanged()
            .readonly("playbackBufferFull", &PlayerItem::isPlaybackBufferFull, &PlayerItem::bufferFull_)
            .skipUnchanged()
            .readonly("loadedTimeRanges", [](const PlayerItem& i) { return i.loadedRanges_; }, &PlayerItem::loadedRanges_)
            .skipUnchanged()
            .readonly("presentationSize", [](const PlayerItem& i) { return i.presentationSizeValue_; },
                      &PlayerItem::presentationSizeValue_)
            .skipUnchanged()
            .build();
    return info;
}

PlayerItem::PlayerItem(std::shared_ptr<Asset> asset) : asset_(std::move(asset)) {}

PlayerItem::~PlayerItem()
{
    // An item that goes away in the middle of loading its asset stops the load
    // (its worker, sockets and demuxer) rather than letting it run on.
    if (loading_ && !source_) asset_->cancelLoading();
}

// Invalid until the item is ready, even if the asset knows its duration sooner. Callers test
// isNumeric() and fall back on the buffered end or on infinity.
MediaTime PlayerItem::duration() const
{
    if (status_ != PlayerItemStatus::ReadyToPlay) return MediaTime::invalid();
    return asset_->duration();
}

std::vector<TimeRange> PlayerItem::loadedTimeRanges() const
{
    // Rebuilt from the observable value, which refresh fills with a single range starting at 0;
    // empty before the first ready state.
    std::vector<TimeRange> ranges;
    for (const auto& range : loadedRanges_.asArray())
        ranges.push_back({range["start"].asDouble(), range["duration"].asDouble()});
    return ranges;
}

QueuePlayer* PlayerItem::owner() const
{
    // The pointer does not keep the player alive, so it is for immediate use and not for storing.
    auto player = player_.lock();
    return player.get();
}

void PlayerItem::attach(const std::shared_ptr<QueuePlayer>& player)
{
    player_ = player;
    // The new player is recorded even when nothing is to be loaded: an item that moves to another
    // queue keeps its load or its source.
    if (loading_ || source_ || status_ == PlayerItemStatus::Failed) return;
    loading_ = true;
    std::weak_ptr<PlayerItem> weak = std::static_pointer_cast<PlayerItem>(shared_from_this());
    asset_->loadValuesAsynchronously(keysToLoad(), [weak] {
        // Everything below touches members and changes properties, so it moves to the main queue
        // first. The weak pointer lets the item go away during the load.
        foundation::MainQueue::async([weak] {
            auto self = weak.lock();
            if (!self || self->source_) return;
            const auto description = self->asset_->description();
            foundation::Error error;
            if (!description) {
                // Without a description the load has failed, and this call is made for the error
                // it puts into its second argument.
                self->asset_->statusOfValue(kAssetKeyPlayable, &error);
                return self->fail(error, false);
            }
            if (!description->playable)
                return self->fail(mediaError(kMediaErrorFileFormatNotRecognized, "Cannot Open",
                                             "The media is not in a format this player can play."),
                                  false);
            if (description->hasProtectedContent)
                return self->fail(mediaError(kMediaErrorContentIsProtected, "Cannot Open", "The media is protected."),
                                  false);
            self->source_ = mediaBackend().makeItemSource(self->asset_->url(), *description);
            // A jumpTo made before the source existed has left its target in the anchor; the
            // source is sent there before it starts. The caption and planar choices made early are
            // handed over below for the same reason.
            self->source_->seek(self->anchorPosition_);
            self->source_->start([weak] {
                foundation::MainQueue::async([weak] {
                    if (auto item = weak.lock()) item->refresh();
                });
            });
            if (self->selectedLegible_) self->source_->selectLegibleOption(self->selectedLegible_);
            if (self->planarPictures_) self->source_->setPlanarPictures(true);
            self->refresh();
        });
    });
}

void PlayerItem::detach()
{
    // Stopping comes first so that the position reached is kept in the anchor. The source stays,
    // ready for a later attach.
    run(false, 0);
    player_.reset();
}

void PlayerItem::refresh()
{
    if (!source_ || status_ == PlayerItemStatus::Failed) return;
    sourceState_ = source_->state();
    // An error after the item was ready counts as a failure during playback and posts the notice;
    // an earlier one changes the status without it.
    if (sourceState_.error) return fail(*sourceState_.error, status_ == PlayerItemStatus::ReadyToPlay);
    if (!sourceState_.ready) return;
    if (status_ == PlayerItemStatus::Unknown) {
        presentationSize_ = sourceState_.presentationSize;
        setProperty("presentationSize", presentationSizeValue_,
                    Value::dictionary({{"width", presentationSize_.width}, {"height", presentationSize_.height}}));
        // Asked of the asset, because duration() is still invalid here. Size and duration are set
        // before the status, so that an observer woken by ReadyToPlay finds both in place.
        const MediaTime d = asset_->duration();
        setProperty("duration", durationValue_, d.isValid() ? Value(d.seconds()) : Value());
        setProperty("status", status_, PlayerItemStatus::ReadyToPlay);
    }
    const double end = duration().isNumeric() ? duration().seconds() : sourceState_.bufferedUntil;
    // With a duration of 60 and media up to 12.5 the range is 12.5 long; once the buffer is
    // complete it is the full 60. Without a numeric duration the buffered end stands in for the
    // end.
    const double buffered = sourceState_.bufferComplete ? end : std::min(sourceState_.bufferedUntil, end);
    setProperty("loadedTimeRanges", loadedRanges_,
                Value(foundation::Array{Value::dictionary({{"start", 0.0}, {"duration", buffered}})}));
    setProperty("playbackBufferFull", bufferFull_, sourceState_.bufferComplete);
    const double ahead = buffered - position();
    // Buffered to 12.5, a playhead at 11.5 has 1.0 second ahead and is likely to keep up. At 11.8
    // it has 0.7, and this flag and the empty flag are both false. A stall forces not likely and
    // empty, whatever is buffered.
    setProperty("playbackLikelyToKeepUp", likelyToKeepUp_,
                !stalled_ && (sourceState_.bufferComplete || ahead >= kKeepUpSeconds));
    setProperty("playbackBufferEmpty", bufferEmpty_, stalled_ || (!sourceState_.bufferComplete && ahead <= 0));
    if (auto* player = owner()) player->itemChanged(*this);
}

void PlayerItem::fail(foundation::Error error, bool whilePlaying)
{
    if (status_ == PlayerItemStatus::Failed) return;
    loading_ = false;
    // Must precede the status change: the position is capped by duration(), which turns invalid as
    // soon as the status is Failed.
    run(false, 0);
    error_ = error;
    setProperty("status", status_, PlayerItemStatus::Failed);
    // Holds the item through the notice and the player's reaction, either of which may drop other
    // references to it.
    auto self = shared_from_this();
    if (whilePlaying)
        foundation::NotificationCenter::defaultCenter().post(kPlayerItemFailedToPlayToEndTimeNotification, self,
                                                              {{kPlayerItemFailedToPlayToEndTimeErrorKey, errorValue(error)}});
    if (auto* player = owner()) player->itemChanged(*this);
}

double PlayerItem::limit() const
{
    // The furthest point the playhead may run to: the end or the buffered end, whichever is
    // nearer, and no bound when the buffer is complete but the duration unknown.
    double end = duration().isNumeric() ? duration().seconds() : std::numeric_limits<double>::infinity();
    if (!sourceState_.bufferComplete) end = std::min(end, sourceState_.bufferedUntil);
    return end;
}

double PlayerItem::position() const
{
    double p = anchorPosition_;
    if (running_) {
        const auto audio = source_ ? source_->audioClock() : std::nullopt;
        // The sound's clock leads when there is one. Otherwise the position follows the shared
        // clock: from anchor 10, two seconds at rate 1.5 give 13.
        p = audio ? *audio : anchorPosition_ + (foundation::sharedClock().now() - anchorClock_) * rate_;
        // With media up to 12 that 13 becomes 12. The cap does not go below the anchor, so after a
        // jump to 40 the position stays 40 and does not fall back to 12.
        p = std::min(p, std::max(anchorPosition_, limit()));
    }
    return std::max(0.0, p);
}

void PlayerItem::run(bool running, double rate)
{
    if (running == running_ && rate == rate_) return;
    // Taken while the old rate still holds. From anchor 10, four seconds at rate 1 give 14; with a
    // new rate of 2 stored first, they would give 18.
    anchorPosition_ = position();
    anchorClock_ = foundation::sharedClock().now();
    running_ = running;
    rate_ = rate;
    if (source_) source_->setPlaying(running, rate);
}

void PlayerItem::setStalled(bool stalled)
{
    if (stalled == stalled_) return;
    stalled_ = stalled;
    // The clock stops before the notice goes out. The end of a stall does not restart it here;
    // refresh passes the change on to the player.
    if (stalled) {
        run(false, 0);
        foundation::NotificationCenter::defaultCenter().post(kPlayerItemPlaybackStalledNotification, shared_from_this());
    }
    refresh();
}

bool PlayerItem::loadedBeyond(double seconds)
{
    if (!source_) return false;
    const ItemSourceState now = source_->state();
    if (now.error || (!now.bufferComplete && now.bufferedUntil <= seconds + 1e-6)) return false;
    // Stored just when the answer is yes, so an error or a short buffer is left for refresh to
    // handle.
    sourceState_ = now;
    return true;
}

void PlayerItem::jumpTo(double seconds)
{
    // The running state and rate are untouched, so a running item goes on from the new place.
    // Without a source the anchor alone keeps the target for attach.
    anchorPosition_ = seconds;
    anchorClock_ = foundation::sharedClock().now();
    endReported_ = false;
    if (!source_) return;
    source_->seek(seconds);
    // Read again because limit() depends on the buffered end, which a seek can move.
    sourceState_ = source_->state();
}

void PlayerItem::selectMediaOption(const std::optional<MediaSelectionOption>& option)
{
    selectedLegible_ = option;
    if (source_) source_->selectLegibleOption(option);
}

std::string PlayerItem::currentCaption() const
{
    return source_ && selectedLegible_ ? source_->captionAt(position()) : std::string();
}

std::shared_ptr<const VideoFrame> PlayerItem::currentFrame() const
{
    return source_ ? source_->frameAt(position()) : nullptr;
}

void PlayerItem::setPlanarPictures(bool planar)
{
    // The layer calls this for each picture it draws itself, so an unchanged choice must cost
    // nothing.
    if (planar == planarPictures_) return;
    planarPictures_ = planar;
    if (source_) source_->setPlanarPictures(planar);
}

}  // namespace media
