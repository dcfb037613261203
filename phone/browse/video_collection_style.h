#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/ui/geometry.h"

namespace ovl {

// The five video grids of the side menu share one screen class; a style
// number picks what each shows.
enum class OVLVideoCollectionStyle : int {
    Featured = 0,
    FullEpisodes = 1,
    MostPopular = 2,
    Favorites = 3,
    RecentlyWatched = 4,
};

enum class OVLVideoTileKind { Large, MediumSquare };

inline constexpr const char* kOVLLargeVideoCellIdentifier = "OVLLargeVideoCellIdentifier";
inline constexpr const char* kOVLMediumSquareVideoCellIdentifier = "OVLMediumSquareVideoCellIdentifier";

// What a grid of one style reads, reports and shows.
struct OVLVideoCollectionStyleInfo {
    const char* sceneIdentifier;   // the storyboard scene the side menu's segue opens
    const char* titleKey;          // looked up in the main string table
    const char* storeCollectionKey;  // the observed collection of the catalogue store
    const char* section;           // analytics names
    const char* subsection;
    double titleOffset;            // resting constant of the title's centre constraint
    double insetOffset;            // extra top inset of the grid below the header
    std::optional<const char*> emptyPicture;  // none: an empty list waits under "Loading..."
};

const OVLVideoCollectionStyleInfo& videoCollectionStyleInfo(OVLVideoCollectionStyle style);

// The tile kind at an index of a grid of the style: Featured opens with one
// large tile, the other Watch grids are all large, the Discover grids all
// medium square.
OVLVideoTileKind videoTileKindAt(OVLVideoCollectionStyle style, std::size_t index);

// 320 by 440 points for a large tile, 159 by 270 for a medium square one.
ui::Size videoTileSize(OVLVideoTileKind kind);
const char* videoTileReuseIdentifier(OVLVideoTileKind kind);

// The grid's minimum line spacing: 24 points in its only section.
double videoCollectionMinimumLineSpacing(std::size_t section);

}  // namespace ovl
