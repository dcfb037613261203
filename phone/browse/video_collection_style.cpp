/*
 * Keeps what differs between the video grids in one constant table and derives a tile's kind, size
 * and cell identifier from the style and position. Callers go from style and index to a kind, then
 * from the kind to a size or an identifier, so layout and cells agree as long as both start from
 * the same style and index.
 */
#include "phone/browse/video_collection_style.h"

#include <array>

namespace ovl {

namespace {

constexpr double kWatchTitleOffset = -10;

// The style's number is the index into this table, so the rows follow the enum's order:
// FullEpisodes = 1 reads the second row.
const std::array<OVLVideoCollectionStyleInfo, 5> kStyles = {{
    {"OVLFeaturedVideosCollectionViewController", "Featured", "featuredPlaylistVideoModels", "Watch", "Featured",
     kWatchTitleOffset, 0, std::nullopt},
    {"OVLFullEpisodeVideosCollectionViewController", "Full Episodes", "fullEpisodePlaylistVideoModels", "Watch",
     "Full Episodes", kWatchTitleOffset, 0, std::nullopt},
    {"OVLMostPopularVideosCollectionViewController", "Most Popular", "mostPopularPlaylistVideoModels", "Watch",
     "Most Popular", kWatchTitleOffset, 0, std::nullopt},
    {"OVLFavoriteVideosCollectionViewController", "Favorites", "favoriteVideoModels", "Discover", "Favorites",
     kWatchTitleOffset, 0, "fav_instructions"},
    {"OVLRecentlyWatchedVideosCollectionViewController", "Recently Watched", "recentlyWatchedVideoModels", "Discover",
     "Recently Watched", -21, 26, "recent_instructions"},
}};

}  // namespace

const OVLVideoCollectionStyleInfo& videoCollectionStyleInfo(OVLVideoCollectionStyle style)
{
    // A number outside 0 to 4 makes at() throw std::out_of_range.
    return kStyles.at(static_cast<std::size_t>(style));
}

OVLVideoTileKind videoTileKindAt(OVLVideoCollectionStyle style, std::size_t index)
{
    switch (style) {
    case OVLVideoCollectionStyle::Featured:
        return index == 0 ? OVLVideoTileKind::Large : OVLVideoTileKind::MediumSquare;
    case OVLVideoCollectionStyle::FullEpisodes:
    case OVLVideoCollectionStyle::MostPopular:
        return OVLVideoTileKind::Large;
    case OVLVideoCollectionStyle::Favorites:
    case OVLVideoCollectionStyle::RecentlyWatched:
        break;
    }
    return OVLVideoTileKind::MediumSquare;
}

ui::Size videoTileSize(OVLVideoTileKind kind)
{
    // Two medium tiles take 2 x 159 = 318 points, so a pair fits in the 320 points that one large
    // tile fills.
    return kind == OVLVideoTileKind::Large ? ui::Size{320, 440} : ui::Size{159, 270};
}

const char* videoTileReuseIdentifier(OVLVideoTileKind kind)
{
    return kind == OVLVideoTileKind::Large ? kOVLLargeVideoCellIdentifier : kOVLMediumSquareVideoCellIdentifier;
}

double videoCollectionMinimumLineSpacing(std::size_t section) { return section == 0 ? 24 : 27; }

}  // namespace ovl
