/*
 * Brings the player back from picture in picture. The playback engine's entries are reduced to
 * video ids, the ids are looked up in the store, and the videos found are grouped and passed to
 * playPlaylist.
 */
#include <limits>
#include <vector>

#include "services/playback/playback_entry.h"
#include "services/playback/video_playback_manager.h"
#include "tablet/core/main_view.h"
#include "tablet/data/store.h"

namespace OVL {

void MainView::restoreFromPictureInPicture()
{
    const auto manager = ovl::OVLVideoPlaybackManager::sharedVideoPlaybackManager();
    std::vector<std::int64_t> ids;
    std::int64_t currentId = 0;
    for (const ovl::OVLPlaybackEntryRef& entry : manager->orderedPlaybackEntries()) {
        if (!entry) continue;
        ids.push_back(entry->videoIdentifier);
        // Without a current entry the id stays 0, which means none.
        if (entry == manager->currentPlaybackEntry()) currentId = entry->videoIdentifier;
    }
    restorePlayback(ids, currentId, manager->collectionTitle());
}

void MainView::restorePlayback(const std::vector<std::int64_t>& videoIds, std::int64_t currentId,
                               const std::string& collectionTitle)
{
    // The player is up already: the viewer is watching something else.
    if (videoPlaying) return;
    std::vector<Video*> videos;
    int known = 0;
    for (std::int64_t id : videoIds) {
        // The store looks videos up by int. Cast unchecked, 4294967303 would typically become 7
        // and find a different video.
        if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max()) continue;
        Video* video = store_->videoForId(int(id));
        if (video == nullptr) continue;
        videos.push_back(video);
        // Stays 0 when the current video is not among those found.
        if (id == currentId) known = int(id);
    }
    if (videos.empty()) return;
    const std::vector<Data::PlaylistGroup> groups = store_->groupsForVideos(videos);
    const auto [group, index] = store_->indexOfVideoInGroups(known, groups);
    playPlaylist(groups, collectionTitle, group, index);
}

}  // namespace OVL
