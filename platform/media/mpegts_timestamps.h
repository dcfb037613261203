#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace media {

inline constexpr std::size_t kTsPacketSize = 188;
inline constexpr std::int64_t kTsClock = 90000;  // ticks per second of PES time stamps
inline constexpr std::int64_t kTsWrap = std::int64_t{1} << 33;  // PES time stamps count modulo this

// Visits the time stamps of an MPEG transport stream held in memory: every
// PES time stamp (PTS, DTS) with the PES stream id, every PCR (in 90 kHz
// ticks of its base), and every packet's continuity counter with its PID.
// The callbacks may change the value they are given; it is written back.
struct TsTimestampVisitor {
    std::function<void(int streamId, std::int64_t& ticks)> pesTime;
    std::function<void(std::int64_t& ticks)> pcr;
    std::function<void(int pid, int& counter)> continuity;  // packets that carry a payload only
};
void visitTsTimestamps(std::string& stream, const TsTimestampVisitor& visitor);

// The span of the picture's time stamps in a segment (its sound's when it has
// no picture), in seconds from the first to the last; nothing without any.
std::optional<double> tsPresentationSpan(std::string segment);

}  // namespace media
