/*
 * Maps URL paths under /videos/ to bytes, with the patterns at the top deciding which paths are
 * accepted at all. A request enters through answer(), which first tries the playlist and segments
 * made to a catalogue video's length and otherwise reads the file that find() locates. Both look
 * video ids up in the table filled by setCatalogue(), so until that has run no numbered video is
 * served, though clips and package movies are.
 */
#include "tools/channel-service/video_library.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tools/channel-service/service_paths.h"
#include "tools/demo-videos/demo_clips.h"

namespace channel_service {

namespace fs = std::filesystem;

namespace {

// The patterns are built while the program loads, before any thread runs: libstdc++'s
// ctype<char> facet fills its narrowing table the first time a character is narrowed,
// without a lock, so two server threads compiling patterns at once race on it.
const std::regex byVideo("/videos/(-?[0-9]{1,18})/([a-z0-9_]+\\.(m3u8|ts|vtt))");
const std::regex byClip("/videos/clips/([a-z0-9-]+)/([a-z0-9_]+\\.(m3u8|ts|vtt))");
const std::regex packageMovie("/videos/package/((OVL_Included_Default_Interstitials/)?[A-Za-z0-9_&-]+\\.mp4)");
// These names also match byVideo, so answer() has to test this pattern first; otherwise the clip's
// own short playlist would be served instead of the one made to the catalogue's length.
const std::regex longVideo("/videos/(-?[0-9]{1,18})/(video\\.m3u8|segment([0-9]{1,7})\\.ts)");

std::string contentTypeOf(const std::string& name)
{
    const auto extension = fs::path(name).extension().string();
    if (extension == ".m3u8") return "application/vnd.apple.mpegurl";
    if (extension == ".ts") return "video/mp2t";
    if (extension == ".vtt") return "text/vtt; charset=utf-8";
    return "video/mp4";
}

}  // namespace

VideoLibrary::VideoLibrary(std::string directory) : directory_(std::move(directory)) {}

// Replaces the whole table, so videos gone from the catalogue stop being served. Lengths keep
// their fraction: 90500 ms becomes 90.5 s.
void VideoLibrary::setCatalogue(const Catalogue& catalogue)
{
    videoSeconds_.clear();
    for (const auto& video : catalogue.videos) videoSeconds_[video.id] = video.durationMilliseconds / 1000.0;
}

std::optional<VideoLibrary::File> VideoLibrary::find(const std::string& urlPath) const
{
    // File names are plain: no folder steps can reach outside the library.
    std::smatch match;
    fs::path file;
    if (std::regex_match(urlPath, match, byVideo)) {
        // The pattern allows at most 18 digits, which fit a long long, so stoll cannot overflow.
        const long long id = std::stoll(match[1]);
        if (!videoSeconds_.count(id)) return std::nullopt;
        file = fs::path(directory_) / "clips" / demo_videos::demoClipForVideo(id).name / match[2].str();
    } else if (std::regex_match(urlPath, match, byClip)) {
        // This route reaches every clip in the table, including the audio-only one that never
        // stands in for a catalogue video.
        if (!demo_videos::demoClipNamed(match[1])) return std::nullopt;
        file = fs::path(directory_) / "clips" / match[1].str() / match[2].str();
    } else if (std::regex_match(urlPath, match, packageMovie)) {
        file = fs::path(directory_) / "package" / match[1].str();
    } else {
        return std::nullopt;
    }
    std::error_code error;
    // With the error code, a path that cannot be examined counts as missing instead of throwing.
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    return File{file.string(), contentTypeOf(file.filename().string())};
}

std::optional<VideoLibrary::Answer> VideoLibrary::answer(const std::string& urlPath) const
{
    std::smatch match;
    if (std::regex_match(urlPath, match, longVideo)) {
        const auto video = videoSeconds_.find(std::stoll(match[1]));
        if (video == videoSeconds_.end()) return std::nullopt;
        const auto& clip = demo_videos::demoClipForVideo(video->first);
        const std::string folder = (fs::path(directory_) / "clips" / clip.name).string();
        // A catalogue entry without a length plays its clip once.
        const double seconds = video->second > 0 ? video->second : clip.seconds;
        // Group 3 exists only for segment names: segment12.ts asks for segment 12, while
        // video.m3u8 leaves it unmatched and gets the playlist.
        const auto body = match[3].matched ? longVideos_.segment(folder, std::stoul(match[3]))
                                           : longVideos_.playlist(folder, seconds);
        if (!body) return std::nullopt;
        return Answer{*body, contentTypeOf(match[2])};
    }
    const auto file = find(urlPath);
    if (!file) return std::nullopt;
    std::ifstream in(file->path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream body;
    body << in.rdbuf();
    return Answer{body.str(), file->contentType};
}

std::string VideoLibrary::defaultDirectory()
{
    // An executable at /opt/demo/bin/service yields /opt/demo/demo-videos. If the link cannot be
    // read, the result is relative to the working directory.
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) return "demo-videos";
    return (executable.parent_path().parent_path() / "demo-videos").string();
}

}  // namespace channel_service
