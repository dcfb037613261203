#pragma once

#include <cstdint>
#include <vector>

namespace glview {

// A rectangle of pixels, rows counted from the top.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Rows [first, end) of a picture.
struct RowRun {
    int first = 0;
    int end = 0;
    bool operator==(const RowRun&) const = default;
};

// The toolkit's picture as the compositor keeps it on the CPU: a packed copy
// of the last one given (premultiplied 32-bit ARGB, rows from the top), the
// rectangles where it is not transparent, and, for each new picture, the
// rows that differ from the one before, so that only those are uploaded.
class OverlayPicture {
public:
    // Takes a new picture `stride` bytes a row and returns the runs of rows
    // that changed: all of them when the size changed, none when it is the
    // same picture again.
    std::vector<RowRun> take(const std::uint8_t* argb, int width, int height, int stride);
    void clear();

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // Row `y` of the kept copy; rows follow each other without padding.
    const std::uint8_t* row(int y) const { return reinterpret_cast<const std::uint8_t*>(&pixels_[std::size_t(y) * width_]); }
    // Rectangles covering every pixel that is not fully transparent: runs
    // of rows with content (joined over short gaps), each as wide as the
    // content in it.
    const std::vector<PixelRect>& content() const { return content_; }

private:
    struct Extent {
        int first = 0;
        int end = 0;
    };
    static Extent contentOf(const std::uint32_t* row, int width);
    void findContent();

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    // Columns [first, end) of each row that hold content; empty rows have first == end.
    std::vector<Extent> rowContent_;
    std::vector<PixelRect> content_;
};

}  // namespace glview
