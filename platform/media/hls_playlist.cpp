/*
 * Turns the text of an HLS playlist into plain structures by scanning it line by line. Both
 * parsers split the text into trimmed lines, pair a tag with the URI line that follows it and
 * resolve that URI against the playlist's own URL. A master playlist yields variants; a media
 * playlist yields segments laid end to end on one timeline, which segmentAt() then searches. Tags
 * that are not recognised are passed over.
 */
#include "platform/media/hls_playlist.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/media/ffmpeg_input.h"

namespace media {

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Blank lines are dropped, so callers may read a line's first character unchecked. Trailing '\r'
// has to go too, or exact comparisons such as the one with #EXTM3U would fail on CRLF text.
std::vector<std::string> playlistLines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

// The value of KEY in an attribute list (KEY=VALUE,KEY="VALUE"), quotes removed.
std::string attribute(const std::string& list, const std::string& key)
{
    std::size_t at = 0;
    while (at < list.size()) {
        const auto equals = list.find('=', at);
        if (equals == std::string::npos) return {};
        const std::string name = list.substr(at, equals - at);
        std::size_t end = equals + 1;
        std::string value;
        if (end < list.size() && list[end] == '"') {
            // A quoted value may hold commas, as in CODECS="avc1.64001f,mp4a.40.2", so only the
            // closing quote ends it.
            const auto close = list.find('"', end + 1);
            if (close == std::string::npos) return {};
            value = list.substr(end + 1, close - end - 1);
            end = close + 1;
        } else {
            const auto comma = list.find(',', end);
            value = list.substr(end, comma == std::string::npos ? std::string::npos : comma - end);
            end = comma == std::string::npos ? list.size() : comma;
        }
        if (name == key) return value;
        at = end + 1;
    }
    return {};
}

// Reads the digits at the front and ignores what follows; text without a number, or one out of
// range, gives 0.
template <typename Number>
Number leadingNumber(const std::string& text)
{
    Number value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::vector<HlsVariant> masterVariants(const std::string& text, const std::string& url)
{
    std::vector<HlsVariant> variants;
    const auto lines = playlistLines(text);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (!startsWith(lines[i], "#EXT-X-STREAM-INF:") || lines[i + 1][0] == '#') continue;
        const std::string list = lines[i].substr(18);
        HlsVariant v;
        v.url = resolveReference(url, lines[i + 1]);
        v.bandwidth = leadingNumber<long long>(attribute(list, "BANDWIDTH"));
        const std::string resolution = attribute(list, "RESOLUTION");
        if (const auto x = resolution.find('x'); x != std::string::npos) {
            v.width = leadingNumber<int>(resolution.substr(0, x));
            v.height = leadingNumber<int>(resolution.substr(x + 1));
        }
        v.codecs = attribute(list, "CODECS");
        variants.push_back(std::move(v));
    }
    return variants;
}

// Segments are contiguous, so the first one ending after the time holds it. With two segments of 6
// s, 6.0 gives index 1. An empty playlist also gives 0, so check for segments before indexing.
std::size_t HlsMediaPlaylist::segmentAt(double seconds) const
{
    for (std::size_t i = 0; i < segments.size(); ++i)
        if (seconds < segments[i].start + segments[i].duration) return i;
    return segments.empty() ? 0 : segments.size() - 1;
}

std::optional<HlsMediaPlaylist> parseMediaPlaylist(const std::string& text, const std::string& url)
{
    const auto lines = playlistLines(text);
    if (lines.empty() || lines[0] != "#EXTM3U") return std::nullopt;
    HlsMediaPlaylist playlist;
    double pending = -1;  // the duration of the segment named next; none yet
    double start = 0;
    for (const auto& line : lines) {
        if (startsWith(line, "#EXTINF:")) {
            double seconds = -1;
            const std::string value = line.substr(8);
            const auto result = std::from_chars(value.data(), value.data() + value.size(), seconds);
            // from_chars stops at the comma before a title, but it accepts "inf" and "nan", which
            // would spoil every later start.
            if (result.ec != std::errc() || !std::isfinite(seconds) || seconds < 0) return std::nullopt;
            pending = seconds;
        } else if (line == "#EXT-X-ENDLIST") {
            playlist.complete = true;
        } else if (line == "#EXT-X-PLAYLIST-TYPE:VOD") {
            playlist.vod = true;
        } else if (line[0] != '#') {
            if (pending < 0) return std::nullopt;
            playlist.segments.push_back({resolveReference(url, line), start, pending});
            start += pending;
            // Makes the next URI need an #EXTINF of its own.
            pending = -1;
        }
    }
    return playlist;
}

}  // namespace media
