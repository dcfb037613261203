/*
 * Exercises rectangle packing and the texture atlas that places and draws images. Rectangles are
 * queued with addRect, placed together by pack, and read back with getRect, which also reports the
 * page. The atlas follows the same order with ids picked by the caller: addImage, then
 * layoutImages, and only then do hasImage, getDimensions and drawImage have a placement to work
 * with. An item too wide for a page is refused without stopping the others.
 */
#include <gtest/gtest.h>

#include <memory>

#include "lmcode/source/bin_packer.h"
#include "lmcode/source/gl_state.h"
#include "lmcode/source/image.h"
#include "lmcode/source/texture_atlas.h"
#include "tests/lmcode/source/draw_fixture.h"

namespace {

using lm::BinPacker;
using lm::Rect;

void expectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
}

TEST(BinPackerTest, ANodeOfExactlyTheSizeIsUsedWhole)
{
    BinPacker::Node row;
    row.width = 512;
    row.height = 512;
    // An exact fit returns the node itself and marks it used instead of splitting it, so
    // afterwards even a 1 by 1 request finds no room.
    BinPacker::Node* placed = row.insert(512, 512);
    ASSERT_EQ(placed, &row);
    EXPECT_TRUE(row.used);
    EXPECT_EQ(row.insert(1, 1), nullptr);
}

TEST(BinPackerTest, TallerFirstWithPaddingInOneRow)
{
    // Padding 4 leaves 2 on each side. The 40 high rectangle goes first although it was added
    // second, landing at (2, 2) with 30.9 cut to 30. It takes 34 across, so the smaller one starts
    // at 34 + 2 = 36. The x and y passed in, 7 and 9, have no effect on the result.
    BinPacker packer(512, 512, 4);
    const int small = packer.addRect(Rect(7, 9, 10, 20));
    const int large = packer.addRect(Rect(0, 0, 30.9f, 40));
    EXPECT_EQ(small, 0);
    EXPECT_EQ(large, 1);
    packer.pack();
    EXPECT_EQ(packer.getNumPages(), 1);
    int page = -1;
    expectRect(packer.getRect(large, page), Rect(2, 2, 30, 40));
    EXPECT_EQ(page, 0);
    expectRect(packer.getRect(small, page), Rect(36, 2, 10, 20));
    // An unknown id gives an empty rectangle and leaves the page argument as it was, so a caller
    // has to initialise it.
    int untouched = 9;
    expectRect(packer.getRect(5, untouched), Rect(0, 0, 0, 0));
    EXPECT_EQ(untouched, 9);
}

TEST(BinPackerTest, RowsFillAPageThenTheNextAndTallOnesGetTheirOwn)
{
    // pageOf[i] is the page expected for the rectangle with id i.
    struct Case {
        const char* what;
        std::vector<Rect> rects;
        int pages;
        std::vector<int> pageOf;
    };
    // A 40 high rectangle needs 44 with padding: two rows take 88 of 100, and a third would need
    // 132, so it opens page 1. A height of 100 needs 104 and does not fit the first page, so it
    // gets page 1 while page 0 still counts. Being tallest it is placed first, and the small
    // rectangle that follows stays on page 1 with it rather than going back to page 0.
    const Case cases[] = {
        {"two rows on one page", {Rect(0, 0, 60, 40), Rect(0, 0, 60, 40)}, 1, {0, 0}},
        {"a third row no longer fits", {Rect(0, 0, 60, 40), Rect(0, 0, 60, 40), Rect(0, 0, 60, 40)}, 2, {0, 0, 1}},
        {"as tall as the page", {Rect(0, 0, 10, 100)}, 2, {1}},
        {"tall after a small one", {Rect(0, 0, 10, 10), Rect(0, 0, 20, 100)}, 2, {1, 1}},
        {"nothing queued", {}, 1, {}},
    };
    for (const Case& c : cases) {
        // 100 wide: each row holds one 60-wide rectangle (64 with padding).
        BinPacker packer(100, 100, 4);
        for (const Rect& rect : c.rects) {
            packer.addRect(rect);
        }
        packer.pack();
        EXPECT_EQ(packer.getNumPages(), c.pages) << c.what;
        for (std::size_t id = 0; id < c.pageOf.size(); ++id) {
            int page = -1;
            packer.getRect(int(id), page);
            EXPECT_EQ(page, c.pageOf[id]) << c.what << ", rectangle " << id;
        }
    }
}

TEST(BinPackerTest, ARectangleWiderThanAPageIsRefusedAndPackingEnds)
{
    BinPacker packer(64, 64, 4);
    // Padding decides the limit: 61 + 4 = 65 is over the 64 wide page, while 60 + 4 = 64 fits
    // exactly.
    const int wide = packer.addRect(Rect(0, 0, 61, 10));
    const int fits = packer.addRect(Rect(0, 0, 60, 10));
    EXPECT_EQ(fits, wide + 1) << "ids keep counting";
    packer.pack();
    int page = -1;
    expectRect(packer.getRect(wide, page), Rect(0, 0, 0, 0));
    // The refused rectangle reads like an unknown id, with page still at its initial -1.
    EXPECT_EQ(page, -1);
    expectRect(packer.getRect(fits, page), Rect(2, 2, 60, 10));
    EXPECT_EQ(page, 0);
    // A reset starts the ids again from 0, so ids handed out earlier must not be used after it.
    packer.reset();
    EXPECT_EQ(packer.addRect(Rect(0, 0, 1, 1)), 0);
}

class TextureAtlasTest : public lmtest::DrawTest {};

TEST_F(TextureAtlasTest, PlacesImagesAndDrawsThemByTheirIds)
{
    lm::TextureAtlas empty(GL_ALPHA, 64, 64);
    empty.layoutImages();
    EXPECT_EQ(empty.getNumPages(), 1);
    EXPECT_FALSE(empty.hasImage(0));

    lm::TextureAtlas atlas(GL_ALPHA, 64, 64);
    // 16 by 8 bytes, all at full alpha, so the drawn area shows the current colour undimmed.
    const unsigned char full[16 * 8] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                        255, 255, 255, 255, 255, 255, 255, 255};
    const lm::Image bar(16, 8, 1, full);
    const lm::Image wide(80, 2, 1, nullptr);
    atlas.addImage(bar, 'x');
    atlas.addImage(wide, 'w');
    EXPECT_FALSE(atlas.hasImage('x')) << "nothing placed before a layout";
    atlas.layoutImages();
    EXPECT_TRUE(atlas.hasImage('x'));
    EXPECT_FALSE(atlas.hasImage('w')) << "wider than a page: refused";
    const Rect size = atlas.getDimensions('x');
    EXPECT_EQ(size.width, 16);
    EXPECT_EQ(size.height, 8);

    // The drawing has to happen inside a frame, so a scene object issues it. The colour comes from
    // the shared GL state, not from the atlas, and the refused id is drawn too so that the frame
    // also passes through that case.
    struct Drawer : lm::Object {
        lm::TextureAtlas* atlas = nullptr;
        void draw() override
        {
            lm::OpenGLState::get().setColor(lm::Color(1, 1, 0, 1));
            atlas->drawImage('x', lm::Point(20, 30, 0), 1.0f);
            atlas->drawImage('w', lm::Point(0, 0, 0), 1.0f);
        }
    };
    auto* drawer = add(new Drawer());
    // Must be set before frame(), since draw() uses the pointer without a check.
    drawer->atlas = &atlas;
    const glview::PixelImage pixels = frame();
    const glview::Pixel yellow = lmtest::pixelOf(lm::Color(1, 1, 0, 1));
    // Drawn at (20, 30), the image covers x 20 to 35 and y 30 to 37. The first two points lie just
    // inside opposite corners, the other two just past the right and bottom edges.
    EXPECT_TRUE(lmtest::pixelNear(pixels.at(21, 31), yellow));
    EXPECT_TRUE(lmtest::pixelNear(pixels.at(34, 36), yellow));
    EXPECT_TRUE(lmtest::pixelNear(pixels.at(37, 31), lmtest::pixelOf(kBackground))) << "16 wide";
    EXPECT_TRUE(lmtest::pixelNear(pixels.at(21, 39), lmtest::pixelOf(kBackground))) << "8 high";
}

}  // namespace
