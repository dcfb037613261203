#pragma once

#include <utility>
#include <vector>

#include "services/playback/playback_entry.h"
#include "tablet/data/records.h"

namespace OVL {

// A (group, video) position in a lineup, both 0-based.
using LineupIndex = std::pair<int, int>;

// The player's own copy of a lineup, group by group, and the flat list of
// playback entries the shared engine plays from it.
class PlayerLineup {
public:
    explicit PlayerLineup(std::vector<Data::PlaylistGroup> groups) : groups_(std::move(groups)) {}

    // One entry per video of every group in order; a video in two groups
    // gives two entries with the same identifier.
    std::vector<ovl::OVLPlaybackEntryRef> playbackEntries() const;
    // The video at the position, or null when either index is outside.
    Video* videoAt(LineupIndex index) const;

    const std::vector<Data::PlaylistGroup>& groups() const { return groups_; }

private:
    std::vector<Data::PlaylistGroup> groups_;
};

}  // namespace OVL
