/*
 * Checks the texture coordinates that lm::textureFit works out for a rectangle, and the byte
 * counter of live textures. The fixture brings up the GL view before a test body runs, because the
 * tests create real textures. Its helper passes the corners clockwise from the top left and
 * returns the coordinates in that order, so index 0 is the top left and index 3 the bottom left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lmcode/source/alignment.h"
#include "lmcode/source/texture.h"
#include "tests/lmcode/source/gl_context.h"

namespace {

using lm::Point;

class TextureFit : public ::testing::Test {
protected:
    void SetUp() override { lmtest::glView(); }
    std::vector<Point> fit(const lm::Texture& texture, int code, int alignment, const lm::Rect& bounds)
    {
        const std::vector<Point> corners = {bounds.getTopLeft(), bounds.getTopRight(), bounds.getBottomRight(),
                                            bounds.getBottomLeft()};
        // Sized before the call, since textureFit writes into existing elements; with an unknown
        // code these default points come back unchanged.
        std::vector<Point> coords(corners.size());
        lm::textureFit(bounds, texture, code, alignment, coords, corners);
        return coords;
    }
};

TEST_F(TextureFit, ExactStretchesOverTheBounds)
{
    lm::Texture texture(50, 20, nullptr, lm::TextureConfig(GL_RGBA));
    const std::vector<Point> coords = fit(texture, lm::LM_TEX_FIT_EXACT, lm::LM_ALIGN_CENTER_CENTER, {0, 0, 100, 100});
    // t is turned: the top corners get 1 and the bottom corners 0.
    EXPECT_EQ(coords, (std::vector<Point>{Point(0, 1), Point(1, 1), Point(1, 0), Point(0, 0)}));
}

TEST_F(TextureFit, NaturalSizeAtTopLeftOfAnEqualBoundsIsExact)
{
    lm::Texture texture(64, 32, nullptr, lm::TextureConfig(GL_RGBA));
    EXPECT_EQ(fit(texture, lm::LM_TEX_FIT_NONE, lm::LM_ALIGN_TOP_LEFT, {0, 0, 64, 32}),
              fit(texture, lm::LM_TEX_FIT_EXACT, lm::LM_ALIGN_TOP_LEFT, {0, 0, 64, 32}));
}

TEST_F(TextureFit, InsidePicksTheFitThatKeepsTheTextureInTheBounds)
{
    lm::Texture wide(200, 100, nullptr, lm::TextureConfig(GL_RGBA));
    lm::Texture tall(100, 200, nullptr, lm::TextureConfig(GL_RGBA));
    const lm::Rect square(0, 0, 100, 100);
    // Matching the widths draws the 200 by 100 texture 50 high, inside the square; matching the
    // heights would make it 200 wide.
    EXPECT_EQ(fit(wide, lm::LM_TEX_FIT_INSIDE, lm::LM_ALIGN_BOTTOM_LEFT, square),
              fit(wide, lm::LM_TEX_FIT_HORIZONTAL, lm::LM_ALIGN_BOTTOM_LEFT, square));
    EXPECT_EQ(fit(tall, lm::LM_TEX_FIT_INSIDE, lm::LM_ALIGN_BOTTOM_LEFT, square),
              fit(tall, lm::LM_TEX_FIT_VERTICAL, lm::LM_ALIGN_BOTTOM_LEFT, square));
    // Horizontal fit of the wide texture: s covers 0 to 1, t 0 to 2 before the turn.
    const std::vector<Point> coords = fit(wide, lm::LM_TEX_FIT_HORIZONTAL, lm::LM_ALIGN_BOTTOM_LEFT, square);
    EXPECT_FLOAT_EQ(coords[1].x, 1.0f);
    // Drawn 50 high in bounds 100 high, t spans 100 / 50 = 2, with 0 at the aligned bottom edge.
    EXPECT_FLOAT_EQ(coords[0].y, 2.0f);
    EXPECT_FLOAT_EQ(coords[3].y, 0.0f);
}

TEST_F(TextureFit, UnknownCodesWriteNothing)
{
    lm::Texture texture(8, 8, nullptr, lm::TextureConfig(GL_RGBA));
    const std::vector<Point> coords = fit(texture, 7, lm::LM_ALIGN_TOP_LEFT, {0, 0, 8, 8});
    EXPECT_EQ(coords, std::vector<Point>(4));
}

TEST_F(TextureFit, MemoryCounterFollowsLiveTextures)
{
    const std::uint64_t before = lm::Texture::totalMemory;
    {
        lm::Texture texture(10, 10, nullptr, lm::TextureConfig(GL_RGBA));
        // 10 * 10 pixels at 4 bytes make 400, counted although no pixel data is passed.
        EXPECT_EQ(lm::Texture::totalMemory, before + 400);
        EXPECT_EQ(lm::getFormatBytesPerPixel(GL_LUMINANCE_ALPHA), 2);
        EXPECT_EQ(lm::getFormatBytesPerPixel(GL_ALPHA), 1);
    }
    EXPECT_EQ(lm::Texture::totalMemory, before);
}

}  // namespace
