/*
 * Turns the text of HLS playlists and WebVTT files into subtitle options, resolved addresses and
 * timed cues. The options found in a master playlist point to playlists of their own, listing one
 * of those gives its entries, and the text of a WebVTT file becomes cues. The functions keep no
 * state between calls and work on text already read, so the order is the caller's to keep. The
 * stream time of the item's 0 s has to be known before cues are parsed, since a timestamp map is
 * measured against it.
 */
#include "platform/media/hls_captions.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <sstream>

#include "platform/foundation/number_from_text.h"
#include "platform/media/ffmpeg_input.h"
#include "platform/media/mpegts_timestamps.h"

namespace media {

namespace {

// The attributes of a tag line: NAME=VALUE pairs, values quoted or plain.
std::map<std::string, std::string> attributes(const std::string& list)
{
    // A comma inside quotes belongs to the value: NAME="a,b",URI="c" gives two entries. When a
    // name repeats, the last value stays, and a missing "=" or closing quote ends the scan with
    // the pairs found so far.
    std::map<std::string, std::string> found;
    std::size_t i = 0;
    while (i < list.size()) {
        const auto equals = list.find('=', i);
        if (equals == std::string::npos) break;
        const std::string name = list.substr(i, equals - i);
        std::string value;
        std::size_t next = equals + 1;
        if (next < list.size() && list[next] == '"') {
            const auto close = list.find('"', next + 1);
            if (close == std::string::npos) break;
            value = list.substr(next + 1, close - next - 1);
            next = close + 1;
        } else {
            const auto comma = list.find(',', next);
            value = list.substr(next, comma == std::string::npos ? std::string::npos : comma - next);
            next = comma == std::string::npos ? list.size() : comma;
        }
        found[name] = value;
        // Steps over the separating comma. The position has passed the "=" by now, so each round
        // moves forward and the loop ends.
        i = next < list.size() && list[next] == ',' ? next + 1 : next;
    }
    return found;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // With CRLF endings a blank line would otherwise hold "\r", and the empty() tests that end
        // a cue's text would miss it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// "hh:mm:ss.mmm" or "mm:ss.mmm" in seconds; nothing for pieces that are not
// numbers or a time beyond double.
std::optional<double> cueTime(const std::string& text)
{
    double parts[3] = {0, 0, 0};
    int count = 0;
    std::size_t start = 0;
    while (count < 3) {
        const auto colon = text.find(':', start);
        const std::string piece = text.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // Checked before the conversion so that signs, exponents and blanks are refused.
        if (piece.empty() || piece.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
        const auto number = foundation::finiteDoubleFromText(piece);
        if (!number) return std::nullopt;
        parts[count++] = *number;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    // The number of pieces decides the units: "01:02.5" is 1 * 60 + 2.5 = 62.5 s, "01:00:02.5" is
    // 3602.5 s. A lone number is turned down below.
    const double seconds = count == 3 ? parts[0] * 3600 + parts[1] * 60 + parts[2] : parts[0] * 60 + parts[1];
    if (count < 2 || !std::isfinite(seconds)) return std::nullopt;
    return seconds;
}

// The shift from a WebVTT file's cue times onto the item's time line: its
// X-TIMESTAMP-MAP ("MPEGTS:ticks,LOCAL:time", or with "=") says which 90 kHz
// stream time a cue time stands for, and the item's 0 s is the stream time
// `streamStart`. Nothing for a map that does not parse.
std::optional<double> timestampMapOffset(const std::string& map, double streamStart)
{
    std::map<std::string, std::string> fields;
    std::istringstream in(map);
    for (std::string field; std::getline(in, field, ',');) {
        const auto separator = field.find_first_of(":=");
        // Splits at the first separator only, so LOCAL:00:00:00.000 keeps the colons of its time.
        // A missing field reads as empty below and makes the map fail.
        if (separator != std::string::npos) fields[field.substr(0, separator)] = field.substr(separator + 1);
    }
    const auto local = cueTime(fields["LOCAL"]);
    const auto mpegts = foundation::integerFromText<std::uint64_t>(fields["MPEGTS"]);
    // The range is checked while the value is still unsigned, so the cast to a signed type below
    // cannot change it.
    if (!local || !mpegts || *mpegts >= static_cast<std::uint64_t>(kTsWrap) || !std::isfinite(streamStart * kTsClock))
        return std::nullopt;
    // Both are 33-bit PES times: the nearer of the two readings across a wrap is meant.
    const auto startTicks = static_cast<std::int64_t>(std::llround(std::fmod(streamStart * kTsClock, double(kTsWrap))));
    // Brings the difference into half a wrap either side of zero. With the start 900 ticks before
    // the wrap and MPEGTS at 900, the raw difference is 1800 - kTsWrap, which becomes 1800 ticks,
    // or 0.02 s at 90 kHz.
    std::int64_t ticks = (static_cast<std::int64_t>(*mpegts) - startTicks) % kTsWrap;
    if (ticks < 0) ticks += kTsWrap;
    if (ticks >= kTsWrap / 2) ticks -= kTsWrap;
    const double offset = static_cast<double>(ticks) / kTsClock - *local;
    return std::isfinite(offset) ? std::optional(offset) : std::nullopt;
}

}  // namespace

std::vector<MediaSelectionOption> subtitleRenditions(const std::string& masterPlaylist, const std::string& masterURL)
{
    std::vector<MediaSelectionOption> options;
    const std::string tag = "#EXT-X-MEDIA:";
    for (const auto& line : lines(masterPlaylist)) {
        if (line.rfind(tag, 0) != 0) continue;
        // Not const, because looking up an absent attribute with [] inserts an empty string, which
        // the tests below treat as not given.
        auto a = attributes(line.substr(tag.size()));
        if (a["TYPE"] != "SUBTITLES" || a["URI"].empty()) continue;
        MediaSelectionOption option;
        option.mediaType = kMediaTypeSubtitle;
        option.language = a["LANGUAGE"];
        option.displayName = a["NAME"].empty() ? option.language : a["NAME"];
        option.characteristics = {kMediaCharacteristicLegible};
        if (a["FORCED"] == "YES") option.characteristics.push_back(kMediaCharacteristicContainsOnlyForcedSubtitles);
        if (a["CHARACTERISTICS"].find("public.accessibility") != std::string::npos)
            option.characteristics.push_back("public.accessibility.describes-music-and-sound");
        option.location = resolveReference(masterURL, a["URI"]);
        options.push_back(std::move(option));
    }
    return options;
}

std::vector<std::string> playlistEntries(const std::string& playlist, const std::string& playlistURL)
{
    std::vector<std::string> entries;
    for (const auto& line : lines(playlist))
        if (!line.empty() && line[0] != '#') entries.push_back(resolveReference(playlistURL, line));
    return entries;
}

std::vector<CaptionCue> parseWebVtt(const std::string& text, double streamStart)
{
    std::vector<CaptionCue> cues;
    const auto all = lines(text);
    // The signature may follow a UTF-8 byte order mark. Text without it gives no cues.
    if (all.empty() || (all[0].rfind("WEBVTT", 0) != 0 && all[0].rfind("\xEF\xBB\xBFWEBVTT", 0) != 0)) return cues;
    // Applies to the cues after the map line, and stays 0 when there is no map or it does not
    // parse.
    double offset = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& line = all[i];
        if (line.rfind("X-TIMESTAMP-MAP=", 0) == 0) {
            offset = timestampMapOffset(line.substr(16), streamStart).value_or(0);
            continue;
        }
        const auto arrow = line.find("-->");
        // Cue identifiers, notes and blank lines have no arrow and are passed over.
        if (arrow == std::string::npos) continue;
        // Keeps the first word only, which cuts off cue settings: " 00:04.000 align:start" becomes
        // "00:04.000". Blank text becomes empty, which cueTime refuses.
        auto trim = [](std::string s) {
            s.erase(0, s.find_first_not_of(" \t"));
            const auto space = s.find_first_of(" \t");
            return space == std::string::npos ? s : s.substr(0, space);
        };
        const auto start = cueTime(trim(line.substr(0, arrow)));
        const auto end = cueTime(trim(line.substr(arrow + 3)));
        // The text is consumed up to the blank line before the times are judged, so the lines of a
        // skipped cue are not scanned as cues themselves. A cue with equal start and end is kept.
        std::string body;
        while (i + 1 < all.size() && !all[i + 1].empty()) body += (body.empty() ? "" : "\n") + all[++i];
        if (!start || !end || *end < *start) continue;
        cues.push_back({*start + offset, *end + offset, body});
    }
    return cues;
}

}  // namespace media
