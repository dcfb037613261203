/*
 * Paints small word arrays and checks how the tiling sorts each square and joins squares into
 * quads. A square is left out when transparent, flat when of one colour, opaque when its many
 * colours have full alpha, and blended otherwise. With filtering, neighbours count as well,
 * because a stretched picture samples across square edges. Tiles need a reset to the picture's
 * size first, then an update naming the rows to look at, before quads are asked for.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/glview/overlay_tiles.h"

namespace {

using glview::OverlayTiles;
using glview::PictureQuad;
using glview::QuadKind;

constexpr int S = OverlayTiles::kSize;
constexpr int kWidth = 3 * S, kHeight = 2 * S + S / 2;  // 3 × 3 squares, the last row half as tall
constexpr std::uint32_t kBar = 0x99000000;  // premultiplied black at 60 %

// One row of the table: paint fills a transparent picture, and quads is what must come out with or
// without filtering.
struct Case {
    std::string name;
    std::function<void(std::vector<std::uint32_t>&)> paint;
    bool filtered;
    std::vector<PictureQuad> quads;
};

void box(std::vector<std::uint32_t>& pixels, int x0, int y0, int x1, int y1, std::uint32_t word)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) pixels[std::size_t(y) * kWidth + x] = word;
}

TEST(OverlayTilesTest, CoversEachSquareByWhatItHoldsAndLeavesOutTransparentOnes)
{
    const auto bar = [](std::vector<std::uint32_t>& p) { box(p, 0, S, kWidth, kHeight, kBar); };
    const auto dot = [](std::vector<std::uint32_t>& p) { box(p, S + 1, 1, S + 2, 2, 0x40101010); };
    const std::vector<Case> cases = {
        {"transparent", [](std::vector<std::uint32_t>&) {}, false, {}},
        {"a one-colour bar is one flat quad", bar, false, {{{0, S, kWidth, kHeight - S}, QuadKind::Flat, kBar}}},
        {"one translucent pixel blends its square only", dot, false, {{{S, 0, S, S}, QuadKind::Blended, 0}}},
        {"opaque pixels of many colours are written",
         [](std::vector<std::uint32_t>& p) {
             // Each column has its own colour at full alpha, so the square is opaque but not flat.
             for (int x = 0; x < S; ++x) box(p, x, 0, x + 1, S, 0xFF000000u | std::uint32_t(x * 9));
         },
         false,
         {{{0, 0, S, S}, QuadKind::Opaque, 0}}},
        {"squares of one kind side by side and above each other join",
         [](std::vector<std::uint32_t>& p) {
             // Fills the left two columns of squares, six squares that join into one flat quad.
             box(p, 0, 0, 2 * S, kHeight, 0x80402010);
             // A single pixel in the last corner makes that square blended; the two squares above
             // it are transparent and left out.
             box(p, kWidth - 1, kHeight - 1, kWidth, kHeight, 0x01010101);
         },
         false,
         {{{0, 0, 2 * S, kHeight}, QuadKind::Flat, 0x80402010}, {{2 * S, 2 * S, S, S / 2}, QuadKind::Blended, 0}}},
        {"stretched, a pixel is blended over its square's neighbours", dot, true,
         {{{0, 0, kWidth, 2 * S}, QuadKind::Blended, 0}}},
        {"stretched, a bar is blended next to the transparent squares it is sampled with", bar, true,
         {{{0, 0, kWidth, 2 * S}, QuadKind::Blended, 0}, {{0, 2 * S, kWidth, S / 2}, QuadKind::Flat, kBar}}},
    };
    for (const Case& c : cases) {
        // Each case starts from a transparent picture and fresh tiles, so none depends on another.
        std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight, 0);
        c.paint(pixels);
        OverlayTiles tiles;
        tiles.reset(kWidth, kHeight);
        tiles.update(pixels.data(), 0, kHeight);
        EXPECT_EQ(tiles.quads(c.filtered), c.quads) << c.name;
    }
}

TEST(OverlayTilesTest, LooksAgainOnlyAtTheSquaresOfTheRowsGiven)
{
    std::vector<std::uint32_t> pixels(std::size_t(kWidth) * kHeight, 0);
    OverlayTiles tiles;
    tiles.reset(kWidth, kHeight);
    tiles.update(pixels.data(), 0, kHeight);
    box(pixels, 0, 0, kWidth, 2, kBar);
    box(pixels, 0, kHeight - 1, kWidth, kHeight, kBar);
    // Names just the last row, so the change in rows 0 and 1 goes unseen until they are named.
    tiles.update(pixels.data(), kHeight - 1, kHeight);
    // One painted row in squares S / 2 high leaves the rest transparent, hence blended and not
    // flat.
    const PictureQuad bottom{{0, 2 * S, kWidth, S / 2}, QuadKind::Blended, 0};
    EXPECT_EQ(tiles.quads(false), (std::vector<PictureQuad>{bottom})) << "rows 0 and 1 were not named";
    // Naming row 1 is enough to find row 0 as well, since the whole square around a named row is
    // looked at.
    tiles.update(pixels.data(), 1, 2);
    EXPECT_EQ(tiles.quads(false), (std::vector<PictureQuad>{{{0, 0, kWidth, S}, QuadKind::Blended, 0}, bottom}));
}

}  // namespace
