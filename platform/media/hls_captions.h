#pragma once

#include <string>
#include <vector>

#include "platform/media/media_description.h"

namespace media {

// The subtitle renditions (#EXT-X-MEDIA TYPE=SUBTITLES) of an HLS master
// playlist, as legible options whose location is the rendition's playlist.
std::vector<MediaSelectionOption> subtitleRenditions(const std::string& masterPlaylist, const std::string& masterURL);

// The URIs a media playlist lists, in order, resolved against its URL.
std::vector<std::string> playlistEntries(const std::string& playlist, const std::string& playlistURL);

struct CaptionCue {
    double start = 0, end = 0;  // seconds of media time
    std::string text;
};

// The cues of a WebVTT file. Cue times are moved onto the stream's time line
// by the file's X-TIMESTAMP-MAP (MPEG-TS 90 kHz time of a local time), less
// `streamStart` (the stream's first time, in seconds). Malformed cues are skipped.
std::vector<CaptionCue> parseWebVtt(const std::string& text, double streamStart);

}  // namespace media
