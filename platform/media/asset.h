#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/object.h"
#include "platform/media/media_backend.h"

namespace media {

// Load status of one asset key.
enum class KeyValueStatus { Unknown = 0, Loading = 1, Loaded = 2, Failed = 3, Cancelled = 4 };

// Keys an asset loads.
inline constexpr const char* kAssetKeyPlayable = "playable";
inline constexpr const char* kAssetKeyHasProtectedContent = "hasProtectedContent";
inline constexpr const char* kAssetKeyDuration = "duration";
inline constexpr const char* kAssetKeyTracks = "tracks";
inline constexpr const char* kAssetKeyMediaSelection = "availableMediaCharacteristicsWithMediaSelectionOptions";

// A movie at a URL (a stream or a file). Its properties are loaded on
// request through the process's media back-end; reading one that is not
// loaded answers its empty value.
class Asset : public foundation::Object {
    FOUNDATION_OBJECT(Asset)
public:
    explicit Asset(std::string url);
    static std::shared_ptr<Asset> withURL(std::string url) { return std::make_shared<Asset>(std::move(url)); }

    const std::string& url() const { return url_; }

    // Loads the keys; the completion runs once, on any thread, when every key
    // has loaded or failed (also at once when they already have).
    void loadValuesAsynchronously(const std::vector<std::string>& keys, std::function<void()> completion);
    // Loads in progress end as cancelled; their completions still run.
    void cancelLoading();
    KeyValueStatus statusOfValue(const std::string& key, foundation::Error* error = nullptr) const;

    bool isPlayable() const;
    bool hasProtectedContent() const;
    MediaTime duration() const;
    std::vector<TrackDescription> tracks() const;
    std::vector<TrackDescription> tracksWithMediaType(const std::string& mediaType) const;
    // The legible group when the asset has caption options, else none.
    std::optional<MediaSelectionGroup> mediaSelectionGroupForMediaCharacteristic(const std::string& characteristic) const;

    // The loaded description (none before the load ended or after it failed).
    std::optional<AssetDescription> description() const;

private:
    void finishLoad(AssetLoadResult result);
    static bool knownKey(const std::string& key);

    const std::string url_;
    mutable std::mutex mutex_;
    enum class LoadState { NotStarted, Loading, Loaded, Failed, Cancelled } state_ = LoadState::NotStarted;
    std::optional<AssetDescription> description_;
    foundation::Error error_;
    std::vector<std::function<void()>> waiting_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

}  // namespace media
