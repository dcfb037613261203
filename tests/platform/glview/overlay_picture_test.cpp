/*
 * Hands hand-made pictures to the code that keeps the last one, then checks the changed rows it
 * reports and the quads it cuts. Taking a picture compares it with the kept one and returns runs
 * of differing rows; the quads then describe the picture just taken. Expected quads are widened to
 * whole squares, so the tests hold no square size of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/glview/overlay_picture.h"

namespace {

using glview::OverlayPicture;
using glview::OverlayTiles;
using glview::PictureQuad;
using glview::QuadKind;
using glview::RowRun;

// The squares of a 100 × 80 picture holding pixels [x0, x1) × [y0, y1).
glview::PixelRect squaresOf(int x0, int y0, int x1, int y1)
{
    constexpr int S = OverlayTiles::kSize;
    // Left and top round down to a square's edge, right and bottom round up and stop at the
    // picture's edge. Were S 16, columns 10 to 30 would widen to 0 to 32.
    const int left = x0 / S * S, top = y0 / S * S;
    const int right = std::min(100, (x1 + S - 1) / S * S), bottom = std::min(80, (y1 + S - 1) / S * S);
    return {left, top, right - left, bottom - top};
}

// A 100 × 80 picture, `stride` words a row, transparent but for the boxes.
struct Picture {
    explicit Picture(int strideWords = 100) : stride(strideWords), words(std::size_t(stride) * 80, 0) {}
    void box(int x0, int y0, int x1, int y1, std::uint32_t word = 0x80402010)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) words[std::size_t(y) * stride + x] = word;
    }
    const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(words.data()); }
    int stride;
    std::vector<std::uint32_t> words;
};

TEST(OverlayPictureTest, CutsEachPictureIntoTheQuadsOfItsContent)
{
    Picture picture;
    picture.box(10, 5, 30, 8);
    picture.box(0, 64, 100, 80, 0xFF102030);
    OverlayPicture kept;
    kept.take(picture.bytes(), 100, 80, 400);
    // The small box fills its squares in part, so it is blended. The bar fills its squares with
    // one word and becomes a flat quad carrying that colour.
    EXPECT_EQ(kept.quads(false), (std::vector<PictureQuad>{{squaresOf(10, 5, 30, 8), QuadKind::Blended, 0},
                                                           {{0, 64, 100, 16}, QuadKind::Flat, 0xFF102030}}));

    Picture empty;
    kept.take(empty.bytes(), 100, 80, 400);
    EXPECT_TRUE(kept.quads(false).empty());
}

TEST(OverlayPictureTest, ReportsOnlyTheRowsThatChanged)
{
    Picture picture(120);  // padded rows, whose padding is never read
    picture.box(10, 5, 30, 8);
    // Fills just the padding, columns 100 to 119; no quad may come of it.
    picture.box(100, 0, 120, 80, 0xFFFFFFFF);
    OverlayPicture kept;
    EXPECT_EQ(kept.take(picture.bytes(), 100, 80, 480), (std::vector<RowRun>{{0, 80}})) << "a new size is all new";
    EXPECT_EQ(kept.quads(false), (std::vector<PictureQuad>{{squaresOf(10, 5, 30, 8), QuadKind::Blended, 0}}));
    EXPECT_TRUE(kept.take(picture.bytes(), 100, 80, 480).empty()) << "the same picture again";

    picture.box(10, 5, 30, 8, 0);
    picture.box(40, 20, 41, 22);
    picture.box(99, 79, 100, 80);
    // Runs are half-open: erasing the first box changes rows 5 to 7, and the new boxes change rows
    // 20 to 21 and row 79.
    EXPECT_EQ(kept.take(picture.bytes(), 100, 80, 480), (std::vector<RowRun>{{5, 8}, {20, 22}, {79, 80}}));
    EXPECT_EQ(kept.quads(false), (std::vector<PictureQuad>{{squaresOf(40, 20, 41, 22), QuadKind::Blended, 0},
                                                           {squaresOf(99, 79, 100, 80), QuadKind::Blended, 0}}));
    // The kept copy must hold the new last pixel, at 4 bytes a pixel, after an update by rows.
    EXPECT_EQ(*reinterpret_cast<const std::uint32_t*>(kept.row(79) + 99 * 4), 0x80402010u);
}

}  // namespace
