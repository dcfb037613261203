#pragma once

#include <functional>
#include <string>

#include "phone/browse/video_tile.h"
#include "services/data/video_model.h"

namespace ovl {

// Told when a tile's picture could not be had: the error and the picture's URL.
using OVLTileImageFailure = std::function<void(const foundation::Error& error, const std::string& imageURL)>;

// The grid tiles: texts, fonts and colours, favourite state, watched mark,
// accent bar, and the picture at the tile's exact size over its
// placeholder; the play button gets its pictures once the picture is set,
// with a 0.2 s cross-dissolve when it was downloaded.
void fillLargeVideoTile(OVLLargeVideoCollectionViewCell& tile, const OVLVideoModel& video, OVLTileImageFailure failed);
void fillMediumSquareVideoTile(OVLMediumSquareVideoCollectionViewCell& tile, const OVLVideoModel& video,
                               OVLTileImageFailure failed);
// The strip tile (favourite button hidden), always cross-dissolving to its picture.
void fillMediumVideoTile(OVLMediumVideoCollectionViewCell& tile, const OVLVideoModel& video, OVLTileImageFailure failed);

}  // namespace ovl
