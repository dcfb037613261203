#pragma once

#include <vector>

#include "platform/ui/geometry.h"
#include "tablet/data/records.h"
#include "tablet/player/player_lineup.h"

namespace OVL {

// The lineup drawer's strip: a thumbnail 88 × 50 every 93 points within a
// group, a 1-point separator 10 points after a group's last thumbnail and the
// next group 9 points after it. A group that brings the count to 300 or more
// is the last one laid out (whole).
inline constexpr double kThumbnailWidth = 88;
inline constexpr double kThumbnailHeight = 50;
inline constexpr double kThumbnailPitch = 93;
inline constexpr double kStripMinimumWidth = 990;
inline constexpr int kStripMaximumVideos = 300;

struct StripThumbnail {
    ui::Rect frame;
    LineupIndex index;
};

struct LineupStrip {
    std::vector<StripThumbnail> thumbnails;
    std::vector<ui::Rect> separators;
    double contentWidth = kStripMinimumWidth;  // the strip's length, at least 990
};

LineupStrip lineupStrip(const std::vector<Data::PlaylistGroup>& groups);

// A thumbnail's view tag: (group + 1) × 65536 + (video + 1), the video part
// 16 bits wide; and the position a tag names.
int thumbnailTag(LineupIndex index);
LineupIndex indexForThumbnailTag(int tag);

}  // namespace OVL
