/*
 * Describes an asset on the global queue and creates the source that plays it. A playlist URL goes
 * through the HLS description first; when that yields nothing, as for other URLs, libavformat
 * opens the input and its streams are listed. The callback receives either a description or an
 * error.
 */
#include "platform/media/ffmpeg_backend.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include "platform/foundation/dispatch_queue.h"
#include "platform/media/ffmpeg_input.h"
#include "platform/media/ffmpeg_item_source.h"
#include "platform/media/hls_captions.h"
#include "platform/media/hls_description.h"
#include "platform/media/resolution_limit.h"

namespace media {

namespace {

bool isPlaylist(const std::string& url)
{
    // The query is cut off first, so "a.m3u8?x=1" counts as a playlist. Without a '?' find gives
    // npos and substr keeps the whole string.
    const std::string path = url.substr(0, url.find('?'));
    return path.size() > 5 && path.compare(path.size() - 5, 5, ".m3u8") == 0;
}

AssetLoadResult describe(const std::string& url, const std::shared_ptr<const std::atomic<bool>>& cancelled)
{
    if (isPlaylist(url))
        if (auto fromPlaylists = describeHlsStream(url, cancelled)) return std::move(*fromPlaylists);
    AssetLoadResult result;
    FfmpegInput input;
    if (auto error = input.open(url, cancelled)) {
        result.error = *error;
        return result;
    }
    AVFormatContext* format = input.format();
    AssetDescription d;
    bool decodable = false;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        // Cover art appears as a video stream too; without the disposition test a music file would
        // be listed with a picture track.
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && !(format->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            if (auto tooLarge = resolutionError(p->width, p->height, url)) {
                result.error = *tooLarge;
                return result;
            }
            d.tracks.push_back({kMediaTypeVideo, {p->width, p->height}});
        }
        else if (p->codec_type == AVMEDIA_TYPE_AUDIO)
            d.tracks.push_back({kMediaTypeAudio, {}});
        else
            continue;
        // One stream with a decoder is enough to make the asset playable.
        decodable = decodable || avcodec_find_decoder(p->codec_id) != nullptr;
    }
    d.playable = decodable;
    // Encrypted HLS keys or DRM side data mark the content protected.
    d.hasProtectedContent = av_dict_get(format->metadata, "encryption", nullptr, 0) != nullptr;
    // The container's duration counts in units of AV_TIME_BASE, a million to the second, so
    // 12500000 becomes 12.5 s.
    d.duration = format->duration == AV_NOPTS_VALUE ? MediaTime::indefiniteTime()
                                                    : MediaTime::make(format->duration, AV_TIME_BASE);
    if (isPlaylist(url))
        if (const auto master = readText(url, cancelled)) d.legible.options = subtitleRenditions(*master, url);
    result.description = std::move(d);
    return result;
}

}  // namespace

void FfmpegBackend::loadAsset(const std::string& url, std::shared_ptr<const std::atomic<bool>> cancelled,
                              std::function<void(AssetLoadResult)> done)
{
    foundation::DispatchQueue::global().async(
        [url, cancelled = std::move(cancelled), done = std::move(done)] { done(describe(url, cancelled)); });
}

std::unique_ptr<ItemSource> FfmpegBackend::makeItemSource(const std::string& url, const AssetDescription& description)
{
    return std::make_unique<FfmpegItemSource>(url, description);
}

}  // namespace media
