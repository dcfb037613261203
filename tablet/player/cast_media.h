#pragma once

#include <optional>

#include "platform/sdk/cast_media.h"
#include "services/playback/cast_media_information.h"
#include "tablet/data/records.h"

namespace OVL {

// What a cast receiver is told about a video of the tablet's catalogue: its
// stream, its 320 × 280 still, its title and length (the catalogue's
// milliseconds in seconds); with a show the show's display title as the
// series title and, for an episode of a series, its season and episode;
// without a show the series' presentation title. None without a video.
std::optional<ovl::CastVideoDescription> castVideoDescription(const Video* video);
std::optional<sdk::CastMediaInformation> castMediaInformationForVideo(const Video* video);
std::optional<sdk::CastMediaMetadata> castMediaMetadataForVideo(const Video* video);

}  // namespace OVL
