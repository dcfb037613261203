#pragma once

#include <string>

#include "services/data/video_model.h"
#include "platform/sdk/cast_media.h"

namespace ovl {

// What a receiver is sent when a catalogue video is cast: the catalogue's
// stream address, buffered HLS, the video's TV-show metadata and, as custom
// data, this installation's vendor identifier under "deviceID".
sdk::CastMediaInformation castMediaInformationForVideoModel(const OVLVideoModel& video);
// Title and the 320 × 280 picture; the series title from the show (or the
// series); season and episode only for a show that is part of a series.
sdk::CastMediaMetadata castMediaMetadataForVideoModel(const OVLVideoModel& video);
// The absolute address of the video's 320 × 280 picture.
std::string remoteVideoThumbnailURLString(const OVLVideoModel& video);

inline constexpr const char* kCastContentTypeHLS = "application/vnd.apple.mpegurl";
inline constexpr const char* kCastCustomDataDeviceIDKey = "deviceID";

}  // namespace ovl
