// HLS playlists and WebVTT captions, as the player reads them from a server:
// the fields are a master playlist, a media playlist and a WebVTT file.
// Every subtitle rendition has a location; a media playlist gives no more
// entries than it has URI lines; every cue ends no earlier than it starts
// (no time is NaN) and its text is lines of the file.
#include <algorithm>
#include <cmath>

#include "fuzz/fuzz_input.h"
#include "platform/media/hls_captions.h"

using ovl_fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto parts = ovl_fuzz::fields(ovl_fuzz::text(data, size));
    const auto field = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    const std::string base = "https://video.example/hls/master.m3u8";

    for (const auto& option : media::subtitleRenditions(field(0), base)) {
        require(!option.location.empty());
        require(option.mediaType == media::kMediaTypeSubtitle);
        require(std::find(option.characteristics.begin(), option.characteristics.end(),
                          media::kMediaCharacteristicLegible) != option.characteristics.end());
    }

    const std::string playlist = field(1);
    const auto uriLines = std::count(playlist.begin(), playlist.end(), '\n') + 1;
    require(static_cast<long>(media::playlistEntries(playlist, base).size()) <= uriLines);

    const std::string captions = field(2);
    for (double streamStart : {0.0, 10.0}) {
        for (const auto& cue : media::parseWebVtt(captions, streamStart)) {
            require(!std::isnan(cue.start) && !std::isnan(cue.end));
            require(cue.end >= cue.start);
            std::size_t from = 0;
            while (from <= cue.text.size()) {
                const auto end = std::min(cue.text.find('\n', from), cue.text.size());
                require(captions.find(cue.text.substr(from, end - from)) != std::string::npos);
                from = end + 1;
            }
        }
    }
    return 0;
}
