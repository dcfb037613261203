/*
 * Lays thumbnails and separators along one running x, and packs a lineup position into an integer
 * tag and back.
 */
#include "tablet/player/lineup_strip.h"

namespace OVL {

namespace {
constexpr double kSeparatorOffset = 5;
constexpr double kSeparatorSpan = 15;
constexpr int kTagUnit = 65536;
}  // namespace

LineupStrip lineupStrip(const std::vector<Data::PlaylistGroup>& groups)
{
    LineupStrip strip;
    double x = 0;
    std::size_t total = 0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto& videos = groups[g].videos;
        for (std::size_t v = 0; v < videos.size(); ++v) {
            strip.thumbnails.push_back(
                {ui::Rect::make(x, 0, kThumbnailWidth, kThumbnailHeight), {int(g), int(v)}});
            x += kThumbnailPitch;
        }
        total += videos.size();
        // Tested after a whole group and before its separator, so the limit neither cuts a group
        // nor leaves a line at the end.
        if (total >= std::size_t(kStripMaximumVideos)) break;
        if (!videos.empty() && g + 1 < groups.size()) {
            // A first group of two videos brings x to 186: the line stands at 191 and the next
            // group starts at 201.
            strip.separators.push_back(ui::Rect::make(x + kSeparatorOffset, 0, 1, kThumbnailHeight));
            x += kSeparatorSpan;
        }
    }
    strip.contentWidth = x > kStripMinimumWidth ? x : kStripMinimumWidth;
    return strip;
}

// Position {0, 2} becomes 65536 + 3 = 65539, which indexForThumbnailTag turns back into {0, 2}.
int thumbnailTag(LineupIndex index) { return (index.first + 1) * kTagUnit + ((index.second + 1) & 0xFFFF); }

// Tag 0 gives {-1, -1}, which is no position in a lineup.
LineupIndex indexForThumbnailTag(int tag) { return {tag / kTagUnit - 1, tag % kTagUnit - 1}; }

}  // namespace OVL
