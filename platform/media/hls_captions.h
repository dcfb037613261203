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

// The cues of a WebVTT file on the item's time line. A file with an
// X-TIMESTAMP-MAP ("MPEGTS:90 kHz time,LOCAL:cue time") has its cues moved to
// that stream time less `streamStart` (the stream time of the item's 0 s, in
// seconds; the 33-bit wrap is allowed for); a file without one (or with a map
// that does not parse) keeps its cue times. Malformed cues are skipped.
std::vector<CaptionCue> parseWebVtt(const std::string& text, double streamStart);

}  // namespace media
