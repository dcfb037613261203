/*
 * Makes a video of a wanted length by repeating the segments of a short clip on disk. The clip is
 * measured once per folder and the result kept in a map under a mutex; the playlist numbers
 * segments onward across the repeats, and a segment request maps its number back to a file and a
 * pass. Later passes have their timestamps and continuity counters moved on, so that the repeats
 * join up as one stream.
 */
#include "tools/channel-service/long_video_stream.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "platform/media/hls_playlist.h"
#include "platform/media/mpegts_timestamps.h"

namespace channel_service {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream body;
    body << in.rdbuf();
    return body.str();
}

}  // namespace

const LongVideoStream::Clip* LongVideoStream::clip(const std::string& folder) const
{
    // The lock covers the loading too, so two requests for a new folder do not both measure it.
    // Failures are not remembered, and the next call tries the folder again.
    std::lock_guard lock(mutex_);
    if (const auto it = clips_.find(folder); it != clips_.end()) return &it->second;
    const auto text = readFile(fs::path(folder) / "video.m3u8");
    const auto playlist = text ? media::parseMediaPlaylist(*text, "video.m3u8") : std::nullopt;
    if (!playlist || playlist->segments.empty()) return nullptr;
    Clip c;
    for (const auto& s : playlist->segments) {
        auto bytes = readFile(fs::path(folder) / s.url);
        if (!bytes) return nullptr;
        media::TsTimestampVisitor count;
        // Counts the continuity callbacks per PID over all files of the clip: how far one pass
        // advances each counter.
        count.continuity = [&](int pid, int&) { ++c.countersPerPass[pid]; };
        media::visitTsTimestamps(*bytes, count);
        c.files.push_back(s.url);
        c.durations.push_back(s.duration);
    }
    c.passTicks = std::llround(playlist->duration() * media::kTsClock);
    return &clips_.emplace(folder, std::move(c)).first->second;
}

std::optional<std::string> LongVideoStream::playlist(const std::string& clipFolder, double seconds) const
{
    const Clip* c = clip(clipFolder);
    if (!c) return std::nullopt;
    std::ostringstream out;
    double longest = 0;
    for (double d : c->durations) longest = std::max(longest, d);
    // The target duration is a whole number no smaller than the longest segment, so 9.2 s is
    // announced as 10.
    out << "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" << static_cast<int>(std::ceil(longest))
        << "\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-PLAYLIST-TYPE:VOD\n" << std::fixed << std::setprecision(6);
    // Whole segments up to the one whose middle passes the length: within half a segment of it.
    double start = 0;
    // With 10 s segments, 24 s gives two of them (20 + 5 is not below 24) and 26 s gives three.
    // The test for i == 0 keeps one segment even for a length of zero.
    for (std::size_t i = 0; i == 0 || start + c->durations[i % c->files.size()] / 2 < seconds; ++i) {
        const double d = c->durations[i % c->files.size()];
        out << "#EXTINF:" << d << ",\nsegment" << i << ".ts\n";
        start += d;
    }
    out << "#EXT-X-ENDLIST\n";
    return out.str();
}

std::optional<std::string> LongVideoStream::segment(const std::string& clipFolder, std::size_t index) const
{
    const Clip* c = clip(clipFolder);
    if (!c) return std::nullopt;
    // With three files, index 7 is pass 2 and file 1. The first pass is returned just as it is on
    // disk.
    const std::size_t pass = index / c->files.size();
    auto bytes = readFile(fs::path(clipFolder) / c->files[index % c->files.size()]);
    if (!bytes || pass == 0) return bytes;
    const std::int64_t shift = static_cast<std::int64_t>(pass) * c->passTicks;
    media::TsTimestampVisitor move;
    move.pesTime = [&](int, std::int64_t& ticks) { ticks += shift; };
    move.pcr = [&](std::int64_t& ticks) { ticks += shift; };
    move.continuity = [&](int pid, int& counter) {
        const auto it = c->countersPerPass.find(pid);
        // Continuity counters have four bits: a counter of 5 with 100 counts per pass becomes (5 +
        // 2 * 100) % 16 = 13 in pass 2.
        if (it != c->countersPerPass.end()) counter = static_cast<int>((counter + pass * static_cast<std::size_t>(it->second)) % 16);
    };
    media::visitTsTimestamps(*bytes, move);
    return bytes;
}

}  // namespace channel_service
