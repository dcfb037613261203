#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/media/media_time.h"

namespace media {

// Media types of tracks and selection options.
inline constexpr const char* kMediaTypeVideo = "vide";
inline constexpr const char* kMediaTypeAudio = "soun";
inline constexpr const char* kMediaTypeSubtitle = "sbtl";
// Characteristics of selection groups and options.
inline constexpr const char* kMediaCharacteristicLegible = "public.legible";
inline constexpr const char* kMediaCharacteristicAudible = "public.audible";
inline constexpr const char* kMediaCharacteristicContainsOnlyForcedSubtitles = "public.subtitles.forced-only";
inline constexpr const char* kMediaCharacteristicIsAuxiliaryContent = "public.auxiliary-content";

struct HlsMediaPlaylist;

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

struct TrackDescription {
    std::string mediaType;
    PixelSize naturalSize;  // video tracks only
};

// One choice of a media selection group, such as the English captions.
struct MediaSelectionOption {
    std::string mediaType = kMediaTypeSubtitle;
    std::string language;     // BCP 47 ("en")
    std::string displayName;  // "English"
    std::vector<std::string> characteristics;
    std::string location;     // where the back-end finds the option's media (a WebVTT playlist)

    bool hasCharacteristic(const std::string& c) const
    {
        for (const auto& own : characteristics)
            if (own == c) return true;
        return false;
    }
    bool operator==(const MediaSelectionOption& o) const
    {
        return mediaType == o.mediaType && language == o.language && displayName == o.displayName && location == o.location;
    }
};

struct MediaSelectionGroup {
    std::vector<MediaSelectionOption> options;
    bool allowsEmptySelection = true;
};

// What loading an asset found out.
struct AssetDescription {
    bool playable = false;
    bool hasProtectedContent = false;
    MediaTime duration;
    std::vector<TrackDescription> tracks;
    MediaSelectionGroup legible;
    // The complete media playlist of an HLS stream, read while loading: the
    // FFmpeg back-end fetches its segments itself. None for other media.
    std::shared_ptr<const HlsMediaPlaylist> hlsPlaylist;

    bool hasVideo() const
    {
        for (const auto& t : tracks)
            if (t.mediaType == kMediaTypeVideo) return true;
        return false;
    }
};

}  // namespace media
