/*
 * Classifies a picture in squares and joins like squares into rectangles. reset sizes the grid,
 * update classifies the squares that the changed rows touch, and quads joins the stored squares,
 * first along a row and then downwards. reset has to come before update, which takes the picture's
 * size from it. Squares at the right and bottom edges may be smaller than kSize, so their ends are
 * clipped to the picture.
 */
#include "platform/glview/overlay_tiles.h"

#include <algorithm>

namespace glview {

namespace {

bool isOpaque(std::uint32_t word) { return (word >> 24) == 0xFF; }

}  // namespace

std::optional<QuadKind> OverlayTiles::kindOf(const Square& square)
{
    if (square.uniform) {
        // The whole word must be 0, not just its alpha: a premultiplied colour with alpha 0 would
        // still add light to the scene, so it stays a flat quad.
        if (square.word == 0) return std::nullopt;
        return QuadKind::Flat;
    }
    return square.opaque ? QuadKind::Opaque : QuadKind::Blended;
}

void OverlayTiles::reset(int width, int height)
{
    width_ = width;
    height_ = height;
    // Rounds up: 20 pixels give (20 + 7) / 8 = 3 columns, the last one 4 pixels wide.
    columns_ = (width + kSize - 1) / kSize;
    rows_ = (height + kSize - 1) / kSize;
    squares_.assign(std::size_t(columns_) * rows_, Square{});
}

OverlayTiles::Square OverlayTiles::look(const std::uint32_t* pixels, int column, int row) const
{
    const int x0 = column * kSize, x1 = std::min(width_, x0 + kSize);
    const int y0 = row * kSize, y1 = std::min(height_, y0 + kSize);
    Square square;
    square.word = pixels[std::size_t(y0) * width_ + x0];
    // Starts true so that the loop can only clear it, as `uniform` does by default.
    square.opaque = true;
    for (int y = y0; y < y1; ++y) {
        const std::uint32_t* line = pixels + std::size_t(y) * width_;
        for (int x = x0; x < x1; ++x) {
            square.uniform = square.uniform && line[x] == square.word;
            square.opaque = square.opaque && isOpaque(line[x]);
        }
    }
    return square;
}

void OverlayTiles::update(const std::uint32_t* pixels, int first, int end)
{
    if (first >= end) return;
    // For pixel rows 5 to 8 (first 5, end 9) this is (9 + 7) / 8 = 2, so rows 0 and 1 of the grid
    // are looked at.
    const int lastRow = std::min(rows_, (end + kSize - 1) / kSize);
    for (int row = first / kSize; row < lastRow; ++row)
        for (int column = 0; column < columns_; ++column)
            squares_[std::size_t(row) * columns_ + column] = look(pixels, column, row);
}

OverlayTiles::Square OverlayTiles::neighbourhood(int column, int row) const
{
    Square joined = at(column, row);
    for (int r = std::max(0, row - 1); r <= std::min(rows_ - 1, row + 1); ++r) {
        for (int c = std::max(0, column - 1); c <= std::min(columns_ - 1, column + 1); ++c) {
            const Square& other = at(c, r);
            // An opaque red square beside an opaque blue one is no longer uniform but still
            // opaque, so it is drawn from the texture without blending. A transparent square
            // beside content becomes blended.
            joined.uniform = joined.uniform && other.uniform && other.word == joined.word;
            joined.opaque = joined.opaque && other.opaque;
        }
    }
    return joined;
}

std::vector<PictureQuad> OverlayTiles::quads(bool filtered) const
{
    std::vector<Square> plain;
    if (filtered) {
        plain.reserve(squares_.size());
        for (int row = 0; row < rows_; ++row)
            for (int column = 0; column < columns_; ++column) plain.push_back(neighbourhood(column, row));
    }
    const std::vector<Square>& squares = filtered ? plain : squares_;
    std::vector<PictureQuad> quads;
    // Quads of the row of squares above, by index, to extend downwards.
    std::vector<std::size_t> above, current;
    for (int row = 0; row < rows_; ++row) {
        const int y0 = row * kSize, y1 = std::min(height_, y0 + kSize);
        const Square* line = &squares[std::size_t(row) * columns_];
        current.clear();
        for (int column = 0; column < columns_;) {
            const auto kind = kindOf(line[column]);
            // Stays 0 for textured runs, whose squares differ in `word`, so that the comparison
            // with the row above does not keep them apart.
            const std::uint32_t word = kind == QuadKind::Flat ? line[column].word : 0;
            int next = column + 1;
            while (next < columns_ && kindOf(line[next]) == kind &&
                   (kind != QuadKind::Flat || line[next].word == word))
                ++next;
            if (kind) {
                const PictureQuad quad{{column * kSize, y0, std::min(width_, next * kSize) - column * kSize, y1 - y0},
                                       *kind, word};
                // Extends a quad downwards only when left edge and width are equal, so that the
                // result is still a rectangle.
                const auto same = std::find_if(above.begin(), above.end(), [&](std::size_t i) {
                    const PictureQuad& q = quads[i];
                    return q.kind == quad.kind && q.word == quad.word && q.rect.x == quad.rect.x &&
                           q.rect.width == quad.rect.width && q.rect.y + q.rect.height == y0;
                });
                if (same != above.end()) {
                    quads[*same].rect.height += y1 - y0;
                    current.push_back(*same);
                } else {
                    current.push_back(quads.size());
                    quads.push_back(quad);
                }
            }
            column = next;
        }
        std::swap(above, current);
    }
    return quads;
}

}  // namespace glview
