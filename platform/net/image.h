#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/picture_size_limit.h"

namespace net {

class Image;
using ImageRef = std::shared_ptr<const Image>;

// A downloaded picture: its pixels decoded through FreeImage (straight RGBA,
// rows top-down) and the bytes it came as, so a view can build its own
// surface from them. Immutable, so it is shared across threads.
class Image {
public:
    Image(int width, int height, std::vector<std::uint8_t> rgba, std::vector<std::uint8_t> data);

    // Largest picture decoded: the application's one picture size rule,
    // 4096 × 4096 pixels (64 MiB of RGBA, the whole image cache).
    static constexpr std::uint64_t maximumPixelCount = foundation::kLargestPicturePixels;

    // PNG, JPEG, GIF and the other formats FreeImage reads; null when the
    // bytes are no image or declare more than maximumPixelCount pixels (found
    // from the header, before any pixel is decoded).
    static ImageRef fromData(std::vector<std::uint8_t> data);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }
    const std::vector<std::uint8_t>& data() const { return data_; }
    // Red, green, blue and alpha of a pixel.
    std::array<std::uint8_t, 4> pixel(int x, int y) const;
    // What the image holds in memory, the cost the image cache counts.
    std::size_t byteCount() const { return rgba_.size() + data_.size(); }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> rgba_;
    std::vector<std::uint8_t> data_;
};

}  // namespace net
