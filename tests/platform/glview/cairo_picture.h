#pragma once

#include <cstdint>
#include <vector>

namespace glviewtest {

// A picture in cairo's layout: premultiplied ARGB, one native 32-bit word per
// pixel, rows from the top.
struct Picture {
    Picture(int w, int h) : width(w), height(h), words(std::size_t(w) * h, 0) {}
    void fill(int x0, int y0, int x1, int y1, std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                words[std::size_t(y) * width + x] = (std::uint32_t(a) << 24) | (r << 16) | (g << 8) | b;
            }
        }
    }
    const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(words.data()); }
    int width, height;
    std::vector<std::uint32_t> words;
};

}  // namespace glviewtest
