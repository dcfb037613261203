#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glview {

// One RGBA pixel, 8 bits per channel.
struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

// Pixels read back from a drawable, rows top-down (row 0 is the top of the
// screen, as the framework's y axis runs), RGBA.
class PixelImage {
public:
    PixelImage() = default;
    PixelImage(int width, int height) : width_(width), height_(height), rgba_(std::size_t(width) * height * 4) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return rgba_.empty(); }
    // The pixel at column x, row y counted from the top; a transparent black
    // pixel outside the image.
    Pixel at(int x, int y) const;
    std::uint8_t* row(int y) { return rgba_.data() + std::size_t(y) * width_ * 4; }
    const std::uint8_t* row(int y) const { return rgba_.data() + std::size_t(y) * width_ * 4; }

    // Writes the image as a PNG file; false (and nothing left behind) on failure.
    bool writePng(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba_;
};

// Reads a rectangle of the frame buffer bound now, given in GL's pixel
// coordinates (origin bottom-left), into a top-down image. Needs a current
// context.
PixelImage readFramebufferPixels(int x, int y, int width, int height);

}  // namespace glview
