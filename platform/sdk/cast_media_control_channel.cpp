/*
 * Sends numbered requests to a receiver's media player and matches the answers to them. The
 * command methods go through sendRequest, which enters number and type in pending_; an entry
 * leaves when its result arrives, when it is cancelled or replaced, or when the connection drops.
 * Incoming messages either overwrite status_ and statusTime_, from which the position is reckoned,
 * or settle a request in finishRequest. A shared_ptr must own the channel, since it takes shared
 * and weak pointers to itself.
 */
#include "platform/sdk/cast_media_control_channel.h"

#include <algorithm>

#include "platform/foundation/clock.h"
#include "platform/foundation/main_queue.h"
#include "platform/sdk/cast_error.h"

namespace sdk {

using foundation::Value;

std::int32_t CastMediaControlChannel::sendRequest(const std::string& type, foundation::Dictionary fields)
{
    if (!isConnected()) return kInvalidRequestID;
    // Numbers are not reused: if sending request 3 fails, 3 is spent and the next attempt gets 4.
    const std::int32_t requestID = nextRequestID_++;
    fields["type"] = type;
    fields["requestId"] = requestID;
    if (!sendMessage(Value(std::move(fields)))) return kInvalidRequestID;
    std::vector<std::int32_t> replaced;
    // With LOAD 4 and PLAY 5 pending, a new LOAD 6 lists only 4. Erasing waits until the loop is
    // over because it would invalidate the iterator in use, and the new number goes in last so
    // that it is not taken for an older one.
    if (type == "LOAD" || type == "SEEK")
        for (const auto& [id, kind] : pending_)
            if (kind == type) replaced.push_back(id);
    for (auto id : replaced) pending_.erase(id);
    pending_[requestID] = type;
    if (!replaced.empty()) {
        // The queued block holds the channel weakly: a waiting notice does not keep it alive, and
        // lapses once it is gone.
        std::weak_ptr<CastChannel> weak = weak_from_this();
        foundation::MainQueue::async([weak, replaced] {
            auto self = std::static_pointer_cast<CastMediaControlChannel>(weak.lock());
            if (!self) return;
            for (auto id : replaced)
                if (auto d = self->delegate(); d && d->didReplaceRequest) d->didReplaceRequest(*self, id);
        });
    }
    return requestID;
}

std::int32_t CastMediaControlChannel::loadMedia(const CastMediaInformation& media, bool autoplay, double playPosition,
                                                const std::vector<std::int64_t>& activeTrackIDs)
{
    return sendRequest("LOAD", {{"media", media.toValue()},
                                {"autoplay", autoplay},
                                {"currentTime", playPosition},
                                {"activeTrackIds", castTrackIDList(activeTrackIDs)}});
}

std::int32_t CastMediaControlChannel::play() { return sendRequest("PLAY", {}); }
std::int32_t CastMediaControlChannel::pause() { return sendRequest("PAUSE", {}); }
std::int32_t CastMediaControlChannel::stop() { return sendRequest("STOP", {}); }
std::int32_t CastMediaControlChannel::requestStatus() { return sendRequest("GET_STATUS", {}); }

std::int32_t CastMediaControlChannel::seekToTimeInterval(double position)
{
    return sendRequest("SEEK", {{"currentTime", position}});
}

std::int32_t CastMediaControlChannel::setActiveTrackIDs(const std::vector<std::int64_t>& trackIDs)
{
    return sendRequest("EDIT_TRACKS_INFO", {{"activeTrackIds", castTrackIDList(trackIDs)}});
}

std::int32_t CastMediaControlChannel::setStreamVolume(float volume)
{
    // A volume of 1.5 goes out as 1, and -0.2 as 0.
    return sendRequest("SET_VOLUME", {{"level", std::clamp(volume, 0.0f, 1.0f)}});
}

bool CastMediaControlChannel::cancelRequestWithID(std::int32_t requestID)
{
    if (!pending_.erase(requestID)) return false;
    std::weak_ptr<CastChannel> weak = weak_from_this();
    foundation::MainQueue::async([weak, requestID] {
        auto self = std::static_pointer_cast<CastMediaControlChannel>(weak.lock());
        if (auto d = self ? self->delegate() : nullptr; d && d->didCancelRequest) d->didCancelRequest(*self, requestID);
    });
    return true;
}

double CastMediaControlChannel::approximateStreamPosition() const
{
    return status_ ? status_->reckonedPosition(foundation::sharedClock().now() - statusTime_) : 0;
}

void CastMediaControlChannel::finishRequest(std::int32_t requestID, const Value& message)
{
    // A number no longer pending, be it cancelled, replaced or unknown, ends here, so its late
    // result reaches nobody. The entry is removed even when there is no delegate to tell.
    if (!pending_.erase(requestID)) return;
    auto d = delegate();
    if (!d) return;
    if (auto code = message["error"].getInteger()) {
        if (d->requestDidFail)
            d->requestDidFail(*this, requestID,
                              castError(static_cast<int>(*code),
                                        message["message"].isString() ? message["message"].asString() : "the request failed"));
    } else if (d->requestDidComplete) {
        d->requestDidComplete(*this, requestID);
    }
}

void CastMediaControlChannel::didReceiveMessage(const Value& message)
{
    auto keepAlive = shared_from_this();
    const auto* type = message["type"].getString();
    if (!type) return;
    if (*type == "MEDIA_STATUS") {
        auto status = CastMediaStatus::fromValue(message["status"]);
        // Must run before status_ is overwritten. Two statuses without media information count as
        // equal; gaining or losing it counts as a change.
        const bool metadataChanged =
            (status_ && status_->mediaInformation ? std::optional(status_->mediaInformation->metadata) : std::nullopt) !=
            (status.mediaInformation ? std::optional(status.mediaInformation->metadata) : std::nullopt);
        status_ = std::move(status);
        statusTime_ = foundation::sharedClock().now();
        // Delegates calling mediaStatus() from here on see the new status. The weak delegate is
        // locked again for the second call, as the first may have released or exchanged it.
        if (auto d = delegate(); d && d->didUpdateStatus) d->didUpdateStatus(*this);
        if (metadataChanged)
            if (auto d = delegate(); d && d->didUpdateMetadata) d->didUpdateMetadata(*this);
    } else if (*type == "RESULT") {
        if (auto id = message["requestId"].getInteger()) finishRequest(static_cast<std::int32_t>(*id), message);
    }
}

void CastMediaControlChannel::didDisconnect()
{
    auto pending = std::move(pending_);
    // The map is emptied before the first callback, so requests the delegate sends or cancels in
    // requestDidFail do not disturb the loop.
    pending_.clear();
    auto d = delegate();
    for (const auto& [id, kind] : pending)
        if (d && d->requestDidFail) d->requestDidFail(*this, id, castError(kCastErrorNetwork, "the receiver is gone"));
}

}  // namespace sdk
