#pragma once

#include <cstdint>
#include <string>

namespace lmtest {

// The pieces of a PNG file, for files made byte by byte (tests and
// benchmarks that need a header saying more than the pixels hold, or a
// picture too large to build in memory).

inline const std::string kPngSignature("\x89PNG\r\n\x1A\n", 8);

inline std::string bigEndian(std::uint32_t value)
{
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// The CRC-32 PNG chunks end with.
inline std::uint32_t pngCrc(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A chunk: length, type, data and the CRC of type and data.
inline std::string pngChunk(const std::string& type, const std::string& data)
{
    const std::string body = type + data;
    return bigEndian(std::uint32_t(data.size())) + body + bigEndian(pngCrc(body));
}

// The IHDR data of an 8-bit RGB picture.
inline std::string rgbPngHeader(std::uint32_t width, std::uint32_t height)
{
    return bigEndian(width) + bigEndian(height) + std::string("\x08\x02\x00\x00\x00", 5);
}

}  // namespace lmtest
