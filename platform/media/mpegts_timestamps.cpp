/*
 * Walks an MPEG transport stream packet by packet and lets a visitor read or change clock
 * references, PES times and continuity counters in place. Times are 33-bit tick counts that wrap;
 * each is written back after its visit, so one the visitor leaves alone keeps its value.
 * tsPresentationSpan() uses the same walk to measure a segment.
 */
#include "platform/media/mpegts_timestamps.h"

#include <algorithm>

namespace media {

namespace {

constexpr std::int64_t kTimestampWrap = std::int64_t(1) << 33;

// The 33 bits are spread 3, 8, 7, 8 and 7 over five bytes, with a marker bit ending the first,
// third and fifth. 90000 ticks have 00 05 bf 21 as their last four bytes.
std::int64_t readPesTime(const unsigned char* p)
{
    return (std::int64_t(p[0] & 0x0e) << 29) | (std::int64_t(p[1]) << 22) | (std::int64_t(p[2] & 0xfe) << 14) |
           (std::int64_t(p[3]) << 7) | (std::int64_t(p[4]) >> 1);
}

void writePesTime(unsigned char* p, std::int64_t ticks)
{
    // Adding the wrap brings negative results of % back into range: -1 becomes 8589934591.
    ticks = ((ticks % kTimestampWrap) + kTimestampWrap) % kTimestampWrap;
    p[0] = static_cast<unsigned char>((p[0] & 0xf1) | ((ticks >> 29) & 0x0e));
    p[1] = static_cast<unsigned char>(ticks >> 22);
    p[2] = static_cast<unsigned char>(((ticks >> 14) & 0xfe) | 0x01);
    p[3] = static_cast<unsigned char>(ticks >> 7);
    p[4] = static_cast<unsigned char>(((ticks << 1) & 0xfe) | 0x01);
}

void visitPesHeader(unsigned char* payload, std::size_t size, const TsTimestampVisitor& visitor)
{
    // The fixed header takes 9 bytes and the first time 5 more. The start code 0, 0, 1 also tells
    // PES data from other payloads.
    if (size < 14 || payload[0] != 0 || payload[1] != 0 || payload[2] != 1) return;
    const int streamId = payload[3];
    const int flags = payload[7] >> 6;  // 2: PTS, 3: PTS and DTS
    if (flags < 2 || !visitor.pesTime) return;
    for (int i = 0; i < (flags == 3 ? 2 : 1); ++i) {
        unsigned char* field = payload + 9 + 5 * i;
        // A second time needs 19 bytes; one cut off by the packet's end is left untouched.
        if (field + 5 > payload + size) return;
        std::int64_t ticks = readPesTime(field);
        visitor.pesTime(streamId, ticks);
        writePesTime(field, ticks);
    }
}

void visitPcr(unsigned char* p, const TsTimestampVisitor& visitor)
{
    std::int64_t base = (std::int64_t(p[0]) << 25) | (std::int64_t(p[1]) << 17) | (std::int64_t(p[2]) << 9) |
                        (std::int64_t(p[3]) << 1) | (p[4] >> 7);
    visitor.pcr(base);
    base = ((base % kTimestampWrap) + kTimestampWrap) % kTimestampWrap;
    p[0] = static_cast<unsigned char>(base >> 25);
    p[1] = static_cast<unsigned char>(base >> 17);
    p[2] = static_cast<unsigned char>(base >> 9);
    p[3] = static_cast<unsigned char>(base >> 1);
    // The base's lowest bit shares this byte with bits that are not part of it, which are kept.
    p[4] = static_cast<unsigned char>((p[4] & 0x7f) | ((base & 1) << 7));
}

}  // namespace

void visitTsTimestamps(std::string& stream, const TsTimestampVisitor& visitor)
{
    auto* bytes = reinterpret_cast<unsigned char*>(stream.data());
    for (std::size_t at = 0; at + kTsPacketSize <= stream.size(); at += kTsPacketSize) {
        unsigned char* packet = bytes + at;
        if (packet[0] != 0x47) continue;
        const int pid = ((packet[1] & 0x1f) << 8) | packet[2];
        const bool unitStart = packet[1] & 0x40;
        const int control = (packet[3] >> 4) & 0x3;
        std::size_t payload = 4;
        if (control & 0x2) {
            // The length does not count its own byte, so a length of 7 puts the payload at 12. A
            // clock reference needs those 7: one of flags, six of clock.
            const std::size_t length = packet[4];
            if (length > 0 && length >= 7 && (packet[5] & 0x10) && visitor.pcr) visitPcr(packet + 6, visitor);
            payload = 5 + length;
        }
        // The continuity counter advances only in packets with a payload, so others are not shown
        // to the visitor.
        if (!(control & 0x1) || payload >= kTsPacketSize) continue;
        if (visitor.continuity) {
            int counter = packet[3] & 0x0f;
            visitor.continuity(pid, counter);
            packet[3] = static_cast<unsigned char>((packet[3] & 0xf0) | (counter & 0x0f));
        }
        if (unitStart) visitPesHeader(packet + payload, kTsPacketSize - payload, visitor);
    }
}

// Takes the segment by value because the walk writes into the bytes it visits.
std::optional<double> tsPresentationSpan(std::string segment)
{
    struct Range {
        std::optional<std::int64_t> first, last;
        void add(std::int64_t t)
        {
            first = first ? std::min(*first, t) : t;
            last = last ? std::max(*last, t) : t;
        }
    } video, sound;
    TsTimestampVisitor visitor;
    visitor.pesTime = [&](int streamId, std::int64_t& ticks) {
        if (streamId >= 0xe0 && streamId <= 0xef) video.add(ticks);
        else if (streamId >= 0xc0 && streamId <= 0xdf) sound.add(ticks);
    };
    visitTsTimestamps(segment, visitor);
    // Sound counts only when no video time was found. A single time gives a span of 0, and no
    // times at all give nothing.
    const Range& range = video.first ? video : sound;
    if (!range.first) return std::nullopt;
    return double(*range.last - *range.first) / kTsClock;
}

}  // namespace media
