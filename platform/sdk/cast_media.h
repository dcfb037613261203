#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/value.h"

namespace sdk {

// The values of the cast SDK's media descriptions, as they travel between the
// phone and a receiver (JSON objects of the receiver protocol).

enum class CastStreamType { None = 0, Buffered = 1, Live = 2 };
enum class CastMetadataType { Generic = 0, Movie = 1, TVShow = 2 };

// Standard metadata keys.
inline constexpr const char* kCastMetadataKeyTitle = "title";
inline constexpr const char* kCastMetadataKeySeriesTitle = "seriesTitle";
inline constexpr const char* kCastMetadataKeySeasonNumber = "season";
inline constexpr const char* kCastMetadataKeyEpisodeNumber = "episode";

struct CastImage {
    std::string url;
    int width = 0;
    int height = 0;
    bool operator==(const CastImage&) const = default;
};

// Typed items under keys, and the images of the media.
class CastMediaMetadata {
public:
    explicit CastMediaMetadata(CastMetadataType type = CastMetadataType::Generic) : type_(type) {}

    CastMetadataType metadataType() const { return type_; }
    void setString(const std::string& key, std::string value) { items_[key] = foundation::Value(std::move(value)); }
    void setInteger(const std::string& key, std::int64_t value) { items_[key] = foundation::Value(static_cast<long long>(value)); }
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<std::int64_t> integerForKey(const std::string& key) const;
    bool containsKey(const std::string& key) const { return items_.count(key) != 0; }
    std::vector<std::string> allKeys() const;
    void addImage(CastImage image) { images_.push_back(std::move(image)); }
    const std::vector<CastImage>& images() const { return images_; }

    foundation::Value toValue() const;
    static CastMediaMetadata fromValue(const foundation::Value& value);
    bool operator==(const CastMediaMetadata&) const = default;

private:
    CastMetadataType type_;
    std::map<std::string, foundation::Value> items_;
    std::vector<CastImage> images_;
};

struct CastMediaTrack {
    std::int64_t identifier = 0;
    std::string contentIdentifier;
    std::string contentType;
    std::string name;
    std::string languageCode;
    bool operator==(const CastMediaTrack&) const = default;
};

// How a receiver draws text tracks; the default style leaves every choice to it.
struct CastTextTrackStyle {
    double fontScale = 1.0;
    std::optional<std::string> foregroundColor;
    std::optional<std::string> backgroundColor;
    static CastTextTrackStyle createDefault() { return {}; }
    bool operator==(const CastTextTrackStyle&) const = default;
};

struct CastMediaInformation {
    std::string contentID;
    CastStreamType streamType = CastStreamType::None;
    std::string contentType;
    CastMediaMetadata metadata;
    double streamDuration = 0;
    std::vector<CastMediaTrack> mediaTracks;
    CastTextTrackStyle textTrackStyle;
    foundation::Value customData;

    foundation::Value toValue() const;
    // Null when the value is not a media description with a content ID.
    static std::optional<CastMediaInformation> fromValue(const foundation::Value& value);
    bool operator==(const CastMediaInformation&) const = default;
};

// Track identifiers as the receiver protocol lists them.
foundation::Value castTrackIDList(const std::vector<std::int64_t>& trackIDs);

enum class CastPlayerState { Unknown = 0, Idle = 1, Playing = 2, Paused = 3, Buffering = 4 };
enum class CastIdleReason { None = 0, Finished = 1, Cancelled = 2, Interrupted = 3, Error = 4 };

// What a receiver's media player reports.
struct CastMediaStatus {
    std::int64_t mediaSessionID = 0;
    CastPlayerState playerState = CastPlayerState::Unknown;
    CastIdleReason idleReason = CastIdleReason::None;
    double streamPosition = 0;
    double playbackRate = 0;
    std::optional<CastMediaInformation> mediaInformation;
    std::vector<std::int64_t> activeTrackIDs;
    double volume = 1;
    bool isMuted = false;

    // Where a sender reckons the stream to be `elapsed` seconds after this
    // status came: moving at the reported rate while playing, within the
    // stream's duration. The receiver reports again when it is further away.
    double reckonedPosition(double elapsed) const;

    foundation::Value toValue() const;
    static CastMediaStatus fromValue(const foundation::Value& value);
};

}  // namespace sdk
