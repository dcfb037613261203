#pragma once

#include <functional>

#include "services/playback/video_playback_manager.h"
#include "tablet/player/player_lineup.h"
#include "tablet/player/swipe_geometry.h"

namespace OVL {

// Moves the engine to the first entry of the video at the position; nothing
// (and false) when the position holds no video.
bool moveEngineToVideoAt(ovl::OVLVideoPlaybackManager& engine, const PlayerLineup& lineup, LineupIndex index);

// The start of playback: the engine takes the lineup's entries again, then
// moves to the start position's video.
void startLineup(ovl::OVLVideoPlaybackManager& engine, const PlayerLineup& lineup, LineupIndex start);

// A released sideways drag: moves the engine to its previous or next entry
// when the drag went beyond 200 points toward one that exists, after telling
// beforeMove (when given) which entry it moves to.
SwipeMove releaseSwipe(ovl::OVLVideoPlaybackManager& engine, double translationX,
                       const std::function<void(const ovl::OVLPlaybackEntryRef&)>& beforeMove = {});

// What the player does when a video ends: the engine goes on by itself to a
// next entry; past the last entry the player leaves, unless a move back is
// pending or the lineup has only the one video.
enum class EndOfVideo { EngineContinues, LeavePlayer, StayOpen };
EndOfVideo endOfVideo(const ovl::OVLVideoPlaybackManager& engine);

}  // namespace OVL
