/*
 * Describes an HLS stream from its playlists alone, without opening a segment. The master playlist
 * gives the variants, one is chosen by bandwidth and permitted resolution, its codec names become
 * tracks, and its media playlist gives the duration and segments. The outcome is threefold: a
 * description, a result carrying an error, or nothing when the playlists do not tell enough.
 */
#include "platform/media/hls_description.h"

#include <algorithm>
#include <sstream>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "platform/media/ffmpeg_input.h"
#include "platform/media/hls_captions.h"
#include "platform/media/hls_playlist.h"
#include "platform/media/media_error.h"
#include "platform/media/resolution_limit.h"

namespace media {

namespace {

struct CodecName {
    const char* prefix;  // of an RFC 6381 codec name
    AVCodecID codec;
    const char* mediaType;
};

// The codec behind one entry of a CODECS list, or nothing for a name not known here.
std::optional<CodecName> codecNamed(const std::string& name)
{
    // Matched as prefixes, since a full name goes on with profile details: "avc1.64001f" is found
    // under "avc1".
    static const CodecName known[] = {
        {"avc1", AV_CODEC_ID_H264, kMediaTypeVideo}, {"avc3", AV_CODEC_ID_H264, kMediaTypeVideo},
        {"hvc1", AV_CODEC_ID_HEVC, kMediaTypeVideo}, {"hev1", AV_CODEC_ID_HEVC, kMediaTypeVideo},
        {"mp4a", AV_CODEC_ID_AAC, kMediaTypeAudio},  {"ac-3", AV_CODEC_ID_AC3, kMediaTypeAudio},
        {"ec-3", AV_CODEC_ID_EAC3, kMediaTypeAudio},
    };
    for (const auto& k : known)
        if (name.rfind(k.prefix, 0) == 0) return k;
    return std::nullopt;
}

AssetLoadResult failed(foundation::Error error)
{
    AssetLoadResult result;
    result.error = std::move(error);
    return result;
}

}  // namespace

// Both playlists are read through readText with the same cancel flag, and a failed read ends in an
// error result, not in nothing.
std::optional<AssetLoadResult> describeHlsStream(const std::string& url,
                                                 const std::shared_ptr<const std::atomic<bool>>& cancelled)
{
    foundation::Error error;
    const auto first = readText(url, cancelled, &error);
    if (!first) return failed(error);
    auto variants = masterVariants(*first, url);
    if (variants.empty()) return std::nullopt;  // a media playlist without a master: no codecs are named
    // Highest bandwidth first, so the search below stops at the best variant within the resolution
    // limit. Variants of equal bandwidth keep the playlist's order.
    std::stable_sort(variants.begin(), variants.end(), [](const HlsVariant& a, const HlsVariant& b) { return a.bandwidth > b.bandwidth; });
    const auto fitting = std::find_if(variants.begin(), variants.end(), [&](const HlsVariant& v) {
        return !resolutionError(v.width, v.height, url);
    });
    // No variant fits, so the error reported is that of the one with the highest bandwidth.
    if (fitting == variants.end()) return failed(*resolutionError(variants.front().width, variants.front().height, url));
    const HlsVariant& variant = *fitting;
    if (variant.codecs.empty()) return std::nullopt;

    AssetDescription d;
    d.playable = true;
    std::istringstream codecs(variant.codecs);
    std::string name;
    while (std::getline(codecs, name, ',')) {
        // Allows for a space after the comma, as in "avc1.64001f, mp4a.40.2".
        name.erase(0, name.find_first_not_of(' '));
        const auto codec = codecNamed(name);
        // One unknown name gives up the whole description, before the media playlist is read. A
        // known codec without a decoder still adds its track but makes the item unplayable.
        if (!codec) return std::nullopt;
        d.playable = d.playable && avcodec_find_decoder(codec->codec) != nullptr;
        d.tracks.push_back({codec->mediaType, std::string(codec->mediaType) == kMediaTypeVideo
                                                  ? PixelSize{variant.width, variant.height}
                                                  : PixelSize{}});
    }
    const auto text = readText(variant.url, cancelled, &error);
    if (!text) return failed(error);
    auto playlist = parseMediaPlaylist(*text, variant.url);
    // Has to come before the general test for completeness: a VOD playlist without its end is an
    // error, while other unfinished playlists give nothing.
    if (playlist && playlist->vod && !playlist->complete)
        return failed(mediaError(kMediaErrorFileFormatNotRecognized, "Cannot Open",
                                 "The playlist is cut short (no #EXT-X-ENDLIST): " + variant.url));
    if (!playlist || !playlist->complete) return std::nullopt;
    if (playlist->segments.empty())
        return failed(mediaError(kMediaErrorFileFormatNotRecognized, "Cannot Open", "The playlist lists no segments: " + variant.url));
    if (text->find("#EXT-X-KEY:METHOD=") != std::string::npos && text->find("#EXT-X-KEY:METHOD=NONE") == std::string::npos)
        d.hasProtectedContent = true;
    d.duration = MediaTime::fromSeconds(playlist->duration(), 600);
    // Renditions are listed in the master playlist, hence the first text and its URL, not the
    // variant's.
    d.legible.options = subtitleRenditions(*first, url);
    // Moves the playlist out, so its duration and segments have to be read before this.
    d.hlsPlaylist = std::make_shared<const HlsMediaPlaylist>(std::move(*playlist));
    AssetLoadResult result;
    result.description = std::move(d);
    return result;
}

}  // namespace media
