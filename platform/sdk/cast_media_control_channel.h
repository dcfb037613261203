#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/sdk/cast_channel.h"
#include "platform/sdk/cast_media.h"

namespace sdk {

class CastMediaControlChannel;

// The media channel's delegate: optional slots, called on the main thread.
struct CastMediaControlChannelDelegate {
    std::function<void(CastMediaControlChannel&)> didUpdateStatus;
    std::function<void(CastMediaControlChannel&)> didUpdateMetadata;
    std::function<void(CastMediaControlChannel&, std::int32_t requestID)> requestDidComplete;
    std::function<void(CastMediaControlChannel&, std::int32_t requestID)> didReplaceRequest;
    std::function<void(CastMediaControlChannel&, std::int32_t requestID)> didCancelRequest;
    std::function<void(CastMediaControlChannel&, std::int32_t requestID, const foundation::Error&)> requestDidFail;
};

// Commands to the receiver's media player and the status it reports. Each
// command returns its request number (from 1), or kInvalidRequestID when it
// could not be sent. A load or seek sent while an older one of the same kind
// is pending replaces the older one.
class CastMediaControlChannel : public CastChannel {
public:
    static constexpr std::int32_t kInvalidRequestID = -1;
    static constexpr const char* kNamespace = "urn:x-cast:media";

    CastMediaControlChannel() : CastChannel(kNamespace) {}

    void setDelegate(std::weak_ptr<CastMediaControlChannelDelegate> delegate) { delegate_ = std::move(delegate); }

    std::int32_t loadMedia(const CastMediaInformation& media, bool autoplay, double playPosition,
                           const std::vector<std::int64_t>& activeTrackIDs = {});
    std::int32_t play();
    std::int32_t pause();
    std::int32_t stop();
    // Seeks and keeps playing or paused as before.
    std::int32_t seekToTimeInterval(double position);
    std::int32_t setActiveTrackIDs(const std::vector<std::int64_t>& trackIDs);
    std::int32_t setStreamVolume(float volume);
    std::int32_t requestStatus();
    // Stops following a pending request: its result is never reported, the
    // delegate hears didCancelRequest instead. False for a request not pending.
    bool cancelRequestWithID(std::int32_t requestID);

    const std::optional<CastMediaStatus>& mediaStatus() const { return status_; }
    // The position now, from the last status and the time since it came while playing.
    double approximateStreamPosition() const;

    void didReceiveMessage(const foundation::Value& message) override;
    void didDisconnect() override;

private:
    std::int32_t sendRequest(const std::string& type, foundation::Dictionary fields);
    std::shared_ptr<CastMediaControlChannelDelegate> delegate() const { return delegate_.lock(); }
    void finishRequest(std::int32_t requestID, const foundation::Value& message);

    std::weak_ptr<CastMediaControlChannelDelegate> delegate_;
    std::int32_t nextRequestID_ = 1;
    std::map<std::int32_t, std::string> pending_;
    std::optional<CastMediaStatus> status_;
    double statusTime_ = 0;
};

}  // namespace sdk
