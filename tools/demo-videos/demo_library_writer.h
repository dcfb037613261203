#pragma once

#include <string>

#include "tools/demo-videos/demo_clips.h"

namespace demo_videos {

// Writes every demo movie under `directory`:
//   clips/<name>/master.m3u8   HLS VOD: video.m3u8 (2 s MPEG-TS segments), and
//                              subtitles_<language>.m3u8 with one WebVTT file each
//   package/blank_1080p.mp4    the exporter's blank clip (the interstitial-movies
//                              tool renders the default interstitials beside it)
// Throws std::runtime_error on failure.
void writeDemoLibrary(const std::string& directory);

// The HLS files of one clip, into `folder` (which must exist).
void writeStreamedClip(const DemoClip& clip, const std::string& folder);

// The text of a clip's WebVTT file and of the playlists that name it.
std::string webVttText(const SubtitleTrack& track, long long mpegTsStart);
std::string masterPlaylist(const DemoClip& clip);
std::string subtitlePlaylist(const DemoClip& clip, const SubtitleTrack& track);

}  // namespace demo_videos
