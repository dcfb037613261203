/*
 * Drives the playback engine through the lineup, by position at the start and by neighbouring
 * entry after a swipe. The engine's own previous, next and pending entries decide what is
 * possible, so no position is kept here.
 */
#include "tablet/player/lineup_navigation.h"

namespace OVL {

bool moveEngineToVideoAt(ovl::OVLVideoPlaybackManager& engine, const PlayerLineup& lineup, LineupIndex index)
{
    const Video* video = lineup.videoAt(index);
    if (!video) return false;
    engine.moveToPlaybackEntry(engine.playbackEntryWithIdentifier(video->id));
    return true;
}

void startLineup(ovl::OVLVideoPlaybackManager& engine, const PlayerLineup& lineup, LineupIndex start)
{
    // Reloading comes first so that the lookup by video id runs against this lineup's entries.
    engine.reloadData();
    moveEngineToVideoAt(engine, lineup, start);
}

SwipeMove releaseSwipe(ovl::OVLVideoPlaybackManager& engine, double translationX,
                       const std::function<void(const ovl::OVLPlaybackEntryRef&)>& beforeMove)
{
    const ovl::OVLPlaybackEntryRef previous = engine.previousPlaybackEntry();
    const ovl::OVLPlaybackEntryRef next = engine.nextPlaybackEntry();
    const SwipeMove move = swipeMove(translationX, previous != nullptr, next != nullptr);
    if (move == SwipeMove::None) return move;
    // None has already returned, so anything but Previous means Next here.
    const ovl::OVLPlaybackEntryRef& target = move == SwipeMove::Previous ? previous : next;
    if (beforeMove) beforeMove(target);
    engine.moveToPlaybackEntry(target);
    return move;
}

EndOfVideo endOfVideo(const ovl::OVLVideoPlaybackManager& engine)
{
    if (engine.nextPlaybackEntry()) return EndOfVideo::EngineContinues;
    // With a single video and nothing pending, both entries are null and therefore equal, which
    // gives StayOpen.
    if (engine.pendingPlaybackEntry() != engine.previousPlaybackEntry()) return EndOfVideo::LeavePlayer;
    return EndOfVideo::StayOpen;
}

}  // namespace OVL
