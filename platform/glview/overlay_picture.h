#pragma once

#include <cstdint>
#include <vector>

#include "platform/glview/overlay_tiles.h"

namespace glview {

// Rows [first, end) of a picture.
struct RowRun {
    int first = 0;
    int end = 0;
    bool operator==(const RowRun&) const = default;
};

// The toolkit's picture as the compositor keeps it on the CPU: a packed copy
// of the last one given (premultiplied 32-bit ARGB, rows from the top), the
// squares it is cut into for drawing (OverlayTiles), and, for each new
// picture, the rows that differ from the one before, so that only those are
// uploaded and looked at again.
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
    // Counts the pictures that changed anything, cleared ones included.
    long revision() const { return revision_; }
    // Row `y` of the kept copy; rows follow each other without padding.
    const std::uint8_t* row(int y) const { return reinterpret_cast<const std::uint8_t*>(&pixels_[std::size_t(y) * width_]); }
    // The quads that lay the picture over a scene (OverlayTiles::quads).
    std::vector<PictureQuad> quads(bool filtered) const { return tiles_.quads(filtered); }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    OverlayTiles tiles_;
    long revision_ = 0;
};

}  // namespace glview
