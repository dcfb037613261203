#pragma once

#include <optional>
#include <string>

#include "services/data/video_model.h"
#include "platform/sdk/cast_media.h"

namespace ovl {

// What a receiver is told about one video, whichever catalogue it comes from.
struct CastVideoDescription {
    std::string streamURL;
    std::string imageURL;  // the 320 × 280 picture
    std::string title;
    double durationSeconds = 0;
    std::optional<std::string> seriesTitle;
    // Only for an episode of a series.
    std::optional<int> seasonNumber;
    std::optional<int> episodeNumber;
};

// Buffered HLS from the stream address, the TV-show metadata and, as custom
// data, this installation's vendor identifier under "deviceID".
sdk::CastMediaInformation castMediaInformation(const CastVideoDescription& video);
sdk::CastMediaMetadata castMediaMetadata(const CastVideoDescription& video);

// The same for a video of the phone's catalogue: the series title from the
// show (or the series); season and episode only for a show that is part of a
// series.
CastVideoDescription castVideoDescription(const OVLVideoModel& video);
sdk::CastMediaInformation castMediaInformationForVideoModel(const OVLVideoModel& video);
sdk::CastMediaMetadata castMediaMetadataForVideoModel(const OVLVideoModel& video);
// The absolute address of the video's 320 × 280 picture.
std::string remoteVideoThumbnailURLString(const OVLVideoModel& video);

inline constexpr const char* kCastContentTypeHLS = "application/vnd.apple.mpegurl";
inline constexpr const char* kCastCustomDataDeviceIDKey = "deviceID";

}  // namespace ovl
