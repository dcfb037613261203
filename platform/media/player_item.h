#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/foundation/object.h"
#include "platform/media/asset.h"
#include "platform/media/media_backend.h"

namespace media {

class QueuePlayer;

enum class PlayerItemStatus { Unknown = 0, ReadyToPlay = 1, Failed = 2 };

// Notices of an item, posted on the default center with the item as sender.
inline constexpr const char* kPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";
inline constexpr const char* kPlayerItemFailedToPlayToEndTimeNotification = "AVPlayerItemFailedToPlayToEndTimeNotification";
inline constexpr const char* kPlayerItemPlaybackStalledNotification = "AVPlayerItemPlaybackStalledNotification";
// User info of the failed notice: the error as {"domain", "code", "description"}.
inline constexpr const char* kPlayerItemFailedToPlayToEndTimeErrorKey = "AVPlayerItemFailedToPlayToEndTimeErrorKey";

// One movie in a player's queue. Observable properties: "status",
// "playbackBufferEmpty", "playbackLikelyToKeepUp", "playbackBufferFull",
// "loadedTimeRanges" (array of {"start", "duration"} in seconds),
// "presentationSize" ({"width", "height"}), "duration" (seconds; null
// while unknown). They change on the main thread.
class PlayerItem : public foundation::Object {
    FOUNDATION_OBJECT(PlayerItem)
public:
    explicit PlayerItem(std::shared_ptr<Asset> asset);
    ~PlayerItem() override;
    static std::shared_ptr<PlayerItem> withAsset(std::shared_ptr<Asset> asset)
    {
        return std::make_shared<PlayerItem>(std::move(asset));
    }
    static std::shared_ptr<PlayerItem> withURL(const std::string& url) { return withAsset(Asset::withURL(url)); }

    const std::shared_ptr<Asset>& asset() const { return asset_; }
    PlayerItemStatus status() const { return status_; }
    const std::optional<foundation::Error>& error() const { return error_; }
    MediaTime duration() const;
    MediaTime currentTime() const { return MediaTime::fromSeconds(position(), 600); }
    bool isPlaybackBufferEmpty() const { return bufferEmpty_; }
    bool isPlaybackLikelyToKeepUp() const { return likelyToKeepUp_; }
    bool isPlaybackBufferFull() const { return bufferFull_; }
    std::vector<TimeRange> loadedTimeRanges() const;
    PixelSize presentationSize() const { return presentationSize_; }

    // Captions: the option chosen in the legible group (none: captions off).
    void selectMediaOption(const std::optional<MediaSelectionOption>& option);
    const std::optional<MediaSelectionOption>& selectedLegibleOption() const { return selectedLegible_; }
    std::string currentCaption() const;

    // The picture at the current time, when the item has one.
    std::shared_ptr<const VideoFrame> currentFrame() const;
    // Whether the pictures go to a consumer that converts the decoder's
    // planes itself (a GL view, or a cairo player layer converting into its
    // canvas): they may then come as those planes (ARGB32 made only for
    // whoever asks for it).
    void setPlanarPictures(bool planar);

    // Seconds into the item, as the player's clock has moved it.
    double position() const;

private:
    friend class QueuePlayer;

    // Called by the player that takes the item into its queue.
    void attach(const std::shared_ptr<QueuePlayer>& player);
    void detach();
    QueuePlayer* owner() const;
    void refresh();
    void fail(foundation::Error error, bool whilePlaying);
    void run(bool running, double rate);
    void setStalled(bool stalled);
    void jumpTo(double seconds);
    // Whether the source has loaded past the time by now (its last announced state may be older).
    bool loadedBeyond(double seconds);
    double limit() const;

    std::shared_ptr<Asset> asset_;
    std::weak_ptr<QueuePlayer> player_;
    std::unique_ptr<ItemSource> source_;
    ItemSourceState sourceState_;
    bool loading_ = false;

    PlayerItemStatus status_ = PlayerItemStatus::Unknown;
    std::optional<foundation::Error> error_;
    foundation::Value durationValue_;
    bool bufferEmpty_ = true;
    bool likelyToKeepUp_ = false;
    bool bufferFull_ = false;
    bool planarPictures_ = false;
    foundation::Value loadedRanges_ = foundation::Value(foundation::Array{});
    PixelSize presentationSize_;
    foundation::Value presentationSizeValue_;
    std::optional<MediaSelectionOption> selectedLegible_;

    // The item's own time line: the position at anchorClock_ and the rate it runs at.
    double anchorPosition_ = 0;
    double anchorClock_ = 0;
    double rate_ = 0;
    bool running_ = false;
    bool stalled_ = false;
    bool endReported_ = false;
};

}  // namespace media
