#pragma once

#include <zlib.h>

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

// A chunk: length, type, data and the CRC of type and data.
inline std::string pngChunk(const std::string& type, const std::string& data)
{
    const std::string body = type + data;
    const auto crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    return bigEndian(std::uint32_t(data.size())) + body + bigEndian(crc);
}

// The IHDR data of an 8-bit RGB picture.
inline std::string rgbPngHeader(std::uint32_t width, std::uint32_t height)
{
    return bigEndian(width) + bigEndian(height) + std::string("\x08\x02\x00\x00\x00", 5);
}

}  // namespace lmtest
