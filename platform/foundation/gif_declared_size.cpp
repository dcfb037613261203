#include "platform/foundation/gif_declared_size.h"

#include <algorithm>
#include <cstring>

namespace foundation {

namespace {

constexpr std::size_t kHeaderBytes = 6;
constexpr std::size_t kScreenBytes = 7;
constexpr std::size_t kFrameDescriptorBytes = 9;
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kFrame = 0x2C;

std::uint32_t littleEndian16(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

// Bytes of a colour table that a packed field announces (none without its flag).
std::size_t colourTableBytes(std::uint8_t packed)
{
    return (packed & 0x80) ? 3u << ((packed & 0x07) + 1) : 0;
}

}  // namespace

std::optional<DeclaredPictureSize> gifDeclaredSize(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kHeaderBytes + kScreenBytes) return std::nullopt;
    if (std::memcmp(bytes.data(), "GIF87a", kHeaderBytes) != 0 && std::memcmp(bytes.data(), "GIF89a", kHeaderBytes) != 0)
        return std::nullopt;
    const std::uint8_t* screen = bytes.data() + kHeaderBytes;
    DeclaredPictureSize size{littleEndian16(screen), littleEndian16(screen + 2)};
    std::size_t at = kHeaderBytes + kScreenBytes + colourTableBytes(screen[4]);
    // Extensions (each a label and sub-blocks ending in an empty one) may come before the first frame.
    while (at < bytes.size() && bytes[at] == kExtension) {
        at += 2;
        while (at < bytes.size() && bytes[at] != 0) at += std::size_t(bytes[at]) + 1;
        ++at;
    }
    if (at >= bytes.size() || bytes[at] != kFrame || bytes.size() - at < 1 + kFrameDescriptorBytes) return std::nullopt;
    const std::uint8_t* frame = bytes.data() + at + 1;
    size.width = std::max(size.width, littleEndian16(frame + 4));
    size.height = std::max(size.height, littleEndian16(frame + 6));
    return size;
}

}  // namespace foundation
