#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/media/media_backend.h"

namespace media {

// Describes a complete (VOD) HLS stream from its playlists alone, without
// fetching a segment: the variant is the best one within the resolution
// limit, its tracks come from the CODECS and RESOLUTION the master lists,
// the duration from the segments' durations, and the media playlist goes
// into the description for the item to stream. Nothing when the playlists
// do not tell enough (no CODECS, a codec it cannot name, a live playlist):
// the stream is then probed by libavformat.
std::optional<AssetLoadResult> describeHlsStream(const std::string& url,
                                                 const std::shared_ptr<const std::atomic<bool>>& cancelled);

}  // namespace media
