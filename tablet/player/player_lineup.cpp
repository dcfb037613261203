/*
 * Flattens a grouped lineup into playback entries and finds a video by its position.
 */
#include "tablet/player/player_lineup.h"

namespace OVL {

std::vector<ovl::OVLPlaybackEntryRef> PlayerLineup::playbackEntries() const
{
    std::vector<ovl::OVLPlaybackEntryRef> entries;
    // With groups of 2 and 3 videos, position (1, 0) becomes entry 2.
    for (const Data::PlaylistGroup& group : groups_)
        for (const Video* video : group.videos)
            entries.push_back(ovl::OVLVideoPlaybackEntry::playbackEntry(
                video->id, video->videoURL, video->title, video->categoryName(),
                foundation::Url::parse(video->shareURL())));
    return entries;
}

Video* PlayerLineup::videoAt(LineupIndex index) const
{
    auto [group, video] = index;
    // Checked while still signed: cast first, -1 would become a huge index.
    if (group < 0 || group >= int(groups_.size())) return nullptr;
    const std::vector<Video*>& videos = groups_[std::size_t(group)].videos;
    if (video < 0 || video >= int(videos.size())) return nullptr;
    return videos[std::size_t(video)];
}

}  // namespace OVL
