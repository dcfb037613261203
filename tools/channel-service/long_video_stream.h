#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace channel_service {

// Streams a catalogue video for as long as its entry says from one demo
// clip: the media playlist lists the clip's segments over and over, and
// each pass's copy of a segment has its time stamps moved on by the passes
// before it and its continuity counters carried on, so the stream reads as
// one long transport stream.
class LongVideoStream {
public:
    // The media playlist of a video of `seconds` made from the clip in the folder.
    std::optional<std::string> playlist(const std::string& clipFolder, double seconds) const;
    // Segment `index` of that playlist.
    std::optional<std::string> segment(const std::string& clipFolder, std::size_t index) const;

private:
    struct Clip {
        std::vector<std::string> files;  // the segment files, in order
        std::vector<double> durations;
        std::int64_t passTicks = 0;           // one pass of the clip in 90 kHz ticks
        std::map<int, int> countersPerPass;  // per PID: how far one pass moves its continuity counter
    };
    const Clip* clip(const std::string& folder) const;

    mutable std::mutex mutex_;
    mutable std::map<std::string, Clip> clips_;
};

}  // namespace channel_service
