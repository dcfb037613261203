#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testgif {

// A GIF of a two-colour global table and one frame whose descriptor names
// frameWidth × frameHeight, with one pixel of image data: a few dozen bytes
// whatever size they declare. `extensions` go between the table and the frame.
inline std::vector<std::uint8_t> declaredGif(std::uint16_t screenWidth, std::uint16_t screenHeight,
                                             std::uint16_t frameWidth, std::uint16_t frameHeight,
                                             const std::vector<std::uint8_t>& extensions = {})
{
    auto le16 = [](std::vector<std::uint8_t>& out, std::uint16_t v) {
        out.push_back(std::uint8_t(v & 0xff));
        out.push_back(std::uint8_t(v >> 8));
    };
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    le16(gif, screenWidth);
    le16(gif, screenHeight);
    gif.insert(gif.end(), {0x80, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff});
    gif.insert(gif.end(), extensions.begin(), extensions.end());
    gif.insert(gif.end(), {0x2c, 0, 0, 0, 0});
    le16(gif, frameWidth);
    le16(gif, frameHeight);
    gif.insert(gif.end(), {0, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b});
    return gif;
}

// The process's peak resident memory so far, in MiB.
inline long peakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

}  // namespace testgif
