/*
 * Writes the demo library to disk: a folder of HLS files for each clip in the table, then the
 * black MP4 of the package. For each clip the movie is encoded first, then the master playlist is
 * written, and last the subtitles, whose time mapping is read back from the first encoded segment.
 * A failure to write text or read back a segment throws and ends the run, leaving what was already
 * written.
 */
#include "tools/demo-videos/demo_library_writer.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern "C" {
#include <libavformat/avformat.h>
}

#include "tools/demo-videos/frame_painter.h"
#include "platform/media/movie_writer.h"

namespace demo_videos {

namespace fs = std::filesystem;

namespace {

// Output is buffered, so a full disk may show only at the flush; checking after it also catches a
// file that could not be opened.
void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Rounds to whole milliseconds before splitting, so that 3.2 s becomes 3200 and prints as
// 00:00:03.200 even if the product falls a hair short. Hours are not wrapped, unlike minutes and
// seconds.
std::string cueTime(double seconds)
{
    const long long millis = std::llround(seconds * 1000);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", millis / 3600000, (millis / 60000) % 60,
                  (millis / 1000) % 60, millis % 1000);
    return text;
}

// The first presentation time of a segment in 90 kHz units: the WebVTT
// files map their cue times onto it.
long long firstTimestamp(const fs::path& segment)
{
    // Opening allocates the context and frees it again on failure, so only the successful path has
    // to close it.
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, segment.c_str(), nullptr, nullptr) < 0)
        throw std::runtime_error("cannot read back " + segment.string());
    long long start = 0;
    // The container's start time counts microseconds: a start of 10 s is 10000000 and rescales to
    // 900000. A segment that reports no start time leaves the result at 0.
    if (avformat_find_stream_info(format, nullptr) >= 0 && format->start_time != AV_NOPTS_VALUE)
        start = av_rescale(format->start_time, 90000, AV_TIME_BASE);
    avformat_close_input(&format);
    return start;
}

void writeMp4(const std::string& path, int width, int height, double seconds, bool audio, const media::FrameSource& frames)
{
    media::MovieSpec spec;
    spec.path = path;
    spec.format = "mp4";
    spec.width = width;
    spec.height = height;
    spec.seconds = seconds;
    spec.audio = audio;
    // Still cards: the fastest preset loses nothing visible.
    spec.preset = "ultrafast";
    media::writeMovie(spec, frames);
}

void writePackageMovies(const fs::path& package)
{
    fs::create_directories(package);
    constexpr int kWidth = 1920, kHeight = 1080;
    // One black picture serves for every frame, so it is painted once and the frame source ignores
    // the frame number. The surface must stay alive until the movie is written, which is why it is
    // destroyed last.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 0, 0, 0);
    cairo_paint(cairo);
    // Finishes pending drawing before the surface's pixels are read directly.
    cairo_surface_flush(surface);
    writeMp4((package / kBlankClipFile).string(), kWidth, kHeight, kBlankClipSeconds, false,
             [&](int) { return surface; });
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
}

}  // namespace

std::string webVttText(const SubtitleTrack& track, long long mpegTsStart)
{
    std::ostringstream out;
    // Pairs local time zero with the first segment's timestamp, so cues can stay relative to the
    // clip's start. With a mapping of 900000, a cue at 3.2 s shows at 13.2 s of stream time.
    out << "WEBVTT\nX-TIMESTAMP-MAP=MPEGTS:" << mpegTsStart << ",LOCAL:00:00:00.000\n\n";
    int number = 1;
    for (const auto& cue : track.cues)
        out << number++ << "\n" << cueTime(cue.start) << " --> " << cueTime(cue.end) << "\n" << cue.text << "\n\n";
    return out.str();
}

// The addresses here are relative and must match the file names writeStreamedClip uses. The group
// name "subs" likewise has to agree between the subtitle entries and the stream entry, which
// refers to it only when the clip has tracks.
std::string masterPlaylist(const DemoClip& clip)
{
    std::ostringstream out;
    out << "#EXTM3U\n#EXT-X-VERSION:3\n";
    for (const auto& track : clip.subtitles)
        out << "#EXT-X-MEDIA:TYPE=SUBTITLES,GROUP-ID=\"subs\",NAME=\"" << track.name << "\",LANGUAGE=\""
            << track.language << "\",DEFAULT=NO,AUTOSELECT=YES,FORCED=NO,URI=\"subtitles_" << track.language
            << ".m3u8\"\n";
    const int bandwidth = clip.width >= 1280 ? 2400000 : 900000;
    out << "#EXT-X-STREAM-INF:BANDWIDTH=" << bandwidth;
    if (clip.hasVideo) out << ",RESOLUTION=" << clip.width << "x" << clip.height << ",CODECS=\"avc1.64001f,mp4a.40.2\"";
    else out << ",CODECS=\"mp4a.40.2\"";
    if (!clip.subtitles.empty()) out << ",SUBTITLES=\"subs\"";
    out << "\nvideo.m3u8\n";
    return out.str();
}

std::string subtitlePlaylist(const DemoClip& clip, const SubtitleTrack& track)
{
    std::ostringstream out;
    // The whole subtitle file is a single segment lasting the full clip, so the target duration is
    // the clip's length rounded up; HLS does not allow a segment to exceed it.
    out << "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" << static_cast<int>(std::ceil(clip.seconds))
        << "\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-PLAYLIST-TYPE:VOD\n#EXTINF:" << clip.seconds << ",\nsubtitles_"
        << track.language << ".vtt\n#EXT-X-ENDLIST\n";
    return out.str();
}

// The folder must already exist, and the movie must be written before the subtitles, because their
// time mapping comes from segment000.ts.
void writeStreamedClip(const DemoClip& clip, const std::string& folder)
{
    const fs::path dir(folder);
    media::MovieSpec spec;
    spec.path = (dir / "video.m3u8").string();
    spec.format = "hls";
    // A list size of 0 keeps every segment in the playlist instead of only the latest ones. The
    // segment pattern has to go on producing segment000.ts, which is read back below.
    spec.muxerOptions = {{"hls_time", "2"},
                         {"hls_playlist_type", "vod"},
                         {"hls_list_size", "0"},
                         {"hls_segment_filename", (dir / "segment%03d.ts").string()},
                       // Streams from real encoders seldom start at 0: the first picture is at 10 s.
                       {"output_ts_offset", "10"}};
    spec.width = clip.width;
    spec.height = clip.height;
    spec.seconds = clip.seconds;
    spec.video = clip.hasVideo;
    spec.audio = clip.hasAudio;
    spec.toneHertz = clip.toneHertz;
    // The frame source captures the painter by reference, so it has to live until writeMovie
    // returns.
    FramePainter painter(clip);
    media::writeMovie(spec, [&](int frame) { return painter.paint(frame); });
    writeText(dir / "master.m3u8", masterPlaylist(clip));
    if (clip.subtitles.empty()) return;
    const long long start = firstTimestamp(dir / "segment000.ts");
    for (const auto& track : clip.subtitles) {
        writeText(dir / ("subtitles_" + track.language + ".m3u8"), subtitlePlaylist(clip, track));
        writeText(dir / ("subtitles_" + track.language + ".vtt"), webVttText(track, start));
    }
}

void writeDemoLibrary(const std::string& directory)
{
    const fs::path root(directory);
    for (const auto& clip : demoClips()) {
        const fs::path folder = root / "clips" / clip.name;
        // Clearing the folder first keeps segments of an earlier, longer encoding from lingering
        // beside the new ones. Folders of clips no longer in the table are not touched.
        fs::remove_all(folder);
        fs::create_directories(folder);
        writeStreamedClip(clip, folder.string());
    }
    writePackageMovies(root / "package");
}

}  // namespace demo_videos
