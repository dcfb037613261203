#pragma once

#include <optional>
#include <string>
#include <vector>

namespace media {

// One variant stream of an HLS master playlist (#EXT-X-STREAM-INF).
struct HlsVariant {
    std::string url;     // resolved against the master's URL
    long long bandwidth = 0;
    int width = 0, height = 0;  // RESOLUTION, 0 when not given
    std::string codecs;  // CODECS, as listed ("avc1.64001f,mp4a.40.2")
};

// The variants a master playlist lists, in order; empty for a media playlist.
std::vector<HlsVariant> masterVariants(const std::string& text, const std::string& url);

struct HlsSegment {
    std::string url;  // resolved against the playlist's URL
    double start = 0;     // seconds from the start of the playlist, by the durations listed before it
    double duration = 0;  // #EXTINF
};

// A media playlist: its segments and whether it is complete (#EXT-X-ENDLIST).
struct HlsMediaPlaylist {
    std::vector<HlsSegment> segments;
    bool complete = false;
    bool vod = false;  // #EXT-X-PLAYLIST-TYPE:VOD: the listing never changes
    double duration() const { return segments.empty() ? 0 : segments.back().start + segments.back().duration; }
    // The segment that holds the time (the last one for times past the end).
    std::size_t segmentAt(double seconds) const;
};

// Reads a media playlist; nothing when the text is not one (no #EXTM3U, a
// segment without a usable #EXTINF).
std::optional<HlsMediaPlaylist> parseMediaPlaylist(const std::string& text, const std::string& url);

}  // namespace media
