/*
 * These tests check the text box from its reported bounds down to the pixels it draws. Setters
 * change a box, doLayout then breaks and places the text, and frame draws the scene and returns
 * its pixels. Much of the work compares two ways of drawing the same text: glyph by glyph against
 * a cached texture, or markup in a rich box against plain boxes in a known font. Pixel checks use
 * counts and small tolerances, since smoothed edges differ slightly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "lmcode/source/font.h"
#include "lmcode/source/resource_store.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/texture.h"
#include "tests/lmcode/source/draw_fixture.h"
#include "tests/lmcode/source/picture_files.h"
#include "tests/lmcode/source/temporary_directory.h"

namespace {

using lm::Rect;
using lm::TextBox;

// Without the environment variable the path is relative to the working directory, so the tests
// must then be started from the source root.
std::string fontFile(const std::string& name)
{
    const char* source = std::getenv("OVL_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/resources/fonts/" + name;
}

void expectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// Pixels brighter than the background in a rectangle of the screen.
int litPixels(const glview::PixelImage& pixels, int x0, int y0, int x1, int y1)
{
    // The right and bottom limits are exclusive. A pixel counts when its three channels add up to
    // more than 60, so faint smoothed edges are mostly left out.
    int lit = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const glview::Pixel p = pixels.at(x, y);
            lit += (p.r + p.g + p.b) > 60 ? 1 : 0;
        }
    }
    return lit;
}

class TextBoxTest : public lmtest::DrawTest {};

TEST_F(TextBoxTest, BoundsFollowTheTextTheWidthOrTheBox)
{
    // Only a width is given, so the height follows the text: the bounds are 400 wide and one line
    // high. With useTextBounds the width shrinks to the line as well.
    TextBox box(400);
    box.setText("One line");
    box.doLayout();
    ASSERT_EQ(box.getNumLines(), 1u);
    const Rect line = box.getBoundsForLine(0);
    EXPECT_EQ(line.x, 0);
    EXPECT_EQ(line.y, 0);
    expectRect(box.getBounds(), Rect(0, 0, 400, line.height));
    box.useTextBounds(true);
    expectRect(box.getBounds(), line);

    TextBox fixed(300, 200);
    fixed.setText("first line\nsecond");
    // Alignment 9 places the text at the right and at the bottom, which the next checks confirm
    // against the box of 300 by 200.
    fixed.setTextAlignment(9);
    fixed.doLayout();
    ASSERT_EQ(fixed.getNumLines(), 2u);
    expectRect(fixed.getBounds(), Rect(0, 0, 300, 200));
    for (unsigned i = 0; i < 2; ++i) {
        const Rect r = fixed.getBoundsForLine(i);
        // The tolerance of 1 allows for an alignment offset cut to whole units.
        EXPECT_NEAR(r.x + r.width, 300, 1.0) << "flush right";
    }
    const Rect last = fixed.getBoundsForLine(1);
    EXPECT_NEAR(last.y + last.height, 200, 1.0) << "on the bottom edge";

    fixed.setText("changed");
    // Setting the text does not touch the lines already laid out. The old two lines stay until
    // doLayout runs again.
    EXPECT_EQ(fixed.getNumLines(), 2u) << "nothing changes before doLayout";
    fixed.doLayout();
    EXPECT_EQ(fixed.getNumLines(), 1u);
}

TEST_F(TextBoxTest, ACopyCarriesTheLayoutButNoCachedTexture)
{
    TextBox box(200);
    box.textColor = lm::Color(0, 1, 0, 1);
    box.setRichText(true);
    box.setText("copy <c color=\"#0000FF\">me</c>");
    box.setCacheToTexture(true);
    box.doLayout();
    // Turning the cache on only requests a texture; it is expected to exist once doLayout has run.
    ASSERT_NE(box.getCachedTexture(), nullptr);
    // The copy is a new object that the caller owns, returned through a more general pointer type,
    // hence the cast.
    const std::unique_ptr<TextBox> copy(static_cast<TextBox*>(box.copy()));
    EXPECT_EQ(copy->getText(), box.getText());
    EXPECT_EQ(copy->textColor, box.textColor);
    EXPECT_EQ(copy->getNumLines(), 1u);
    expectRect(copy->getBounds(), box.getBounds());
    // In the plain text "copy me", index 5 is the m, the first character inside the coloured
    // element. The copy can answer without a layout of its own.
    EXPECT_EQ(copy->getLayout().getAttributesAt(5).getColor("color"), lm::Color(0, 0, 1, 1));
    EXPECT_EQ(copy->getCachedTexture(), nullptr);
    copy->doLayout();
    EXPECT_NE(copy->getCachedTexture(), nullptr) << "its own next layout renders one";
}

TEST_F(TextBoxTest, HitTestsAreInclusiveAndNeverHitAnInvisibleBox)
{
    auto* box = add(new TextBox(100, 40));
    box->setText("hit");
    box->doLayout();
    frame();
    // The box is 100 by 40, so this is its far corner. One unit further right already misses.
    EXPECT_TRUE(box->pointInside(100, 40, 0, true)) << "the right and bottom edges count";
    EXPECT_FALSE(box->pointInside(101, 20, 0, true));
    box->visible = false;
    // The point lies well within the box, so only the visible flag can make this fail.
    EXPECT_FALSE(box->pointInside(50, 20, 0, true));
}

TEST_F(TextBoxTest, AMissingFontNeverStopsABox)
{
    TemporaryDirectory dir;
    // Captured so that messages about the missing file stay out of the test output. Their wording
    // is not checked.
    testing::internal::CaptureStderr();
    lm::Font* missing = lm::getFont(dir.file("gone.ttf"), 0);
    auto* box = add(new TextBox(200));
    box->setFont(missing, "");
    box->setText("text in a missing font");
    box->doLayout();
    // The box is laid out once without and once with the cache, so both paths have to cope with a
    // font that could not be loaded.
    box->setCacheToTexture(true);
    box->doLayout();
    frame();
    testing::internal::GetCapturedStderr();
    // The text still becomes a line with glyphs. They merely take no room, so code walking the
    // layout needs no special case.
    ASSERT_EQ(box->getNumLines(), 1u);
    for (const lm::TextLayoutGlyph& glyph : box->getLayout().getLine(0).glyphs) {
        EXPECT_EQ(glyph.bbox.width, 0) << "zero metrics";
    }
}

TEST_F(TextBoxTest, ACachedBoxLooksLikeTheGlyphByGlyphOne)
{
    // Flush right, the box following its text: the text starts far from the
    // origin, and its last glyph's ink reaches past the line's advance.
    const auto makeBox = [this](float y) {
        // The two boxes differ only in y, so any difference in their pixels comes from the way
        // they are drawn.
        auto* box = add(new TextBox(240, 40));
        box->setTextSize(20);
        box->setText("WAVY fjord");
        box->setTextAlignment(3);
        box->useTextBounds(true);
        box->position = lm::Point(0, y, 0);
        box->doLayout();
        return box;
    };
    makeBox(0);
    // An offset of 60 keeps the boxes apart: each is 40 high and is examined in its own band of 50
    // rows.
    TextBox* cached = makeBox(60);
    cached->setCacheToTexture(true);
    cached->doLayout();
    ASSERT_NE(cached->getCachedTexture(), nullptr);
    glview::PixelImage pixels = frame();
    const int plain = litPixels(pixels, 0, 0, 256, 50);
    const int fromCache = litPixels(pixels, 0, 60, 256, 110);
    // Guards the comparison below, which two empty bands would pass as well.
    EXPECT_GT(plain, 200);
    // The two counts may differ by 2 percent, rounded down: with 400 lit pixels, by 8.
    EXPECT_NEAR(fromCache, plain, plain / 50) << "no glyph edge lost in the cache";
    // Equal totals could hide text that has moved sideways, so the bands are also compared column
    // by column, with at most 2 pixels of difference in each.
    for (int x = 0; x < 256; ++x) {
        int column = 0, cachedColumn = 0;
        for (int y = 0; y < 50; ++y) {
            column += (pixels.at(x, y).r > 60) ? 1 : 0;
            cachedColumn += (pixels.at(x, y + 60).r > 60) ? 1 : 0;
        }
        ASSERT_NEAR(cachedColumn, column, 2) << "column " << x;
    }

    cached->setCacheToTexture(false);
    // Turning the cache off drops the texture at once, without another layout.
    EXPECT_EQ(cached->getCachedTexture(), nullptr);
    pixels = frame();
    // This count must match exactly, since both boxes now take the same drawing path.
    EXPECT_EQ(litPixels(pixels, 0, 60, 256, 110), plain) << "glyph by glyph again";
}

class ScaleTwoTextBoxTest : public lmtest::DrawTest {
protected:
    // The scale is set before the base SetUp so that the setup already works with it.
    void SetUp() override
    {
        screenScale = 2.0f;
        DrawTest::SetUp();
    }
};

TEST_F(ScaleTwoTextBoxTest, ACachedBoxFillsItsPixelsAtFullSize)
{
    // A size no scale-1 test uses: a bitmap font keeps the screen scale of
    // its first request.
    const auto makeBox = [this](float y) {
        auto* box = add(new TextBox(100, 20));
        // The tests in this program share their fonts, so the size chosen here must stay unused by
        // tests at scale 1.
        box->setTextSize(13);
        box->setText("Full size");
        box->position = lm::Point(0, y, 0);
        box->doLayout();
        return box;
    };
    makeBox(0);
    TextBox* cached = makeBox(40);
    cached->setCacheToTexture(true);
    cached->doLayout();
    ASSERT_NE(cached->getCachedTexture(), nullptr);
    // The box is 100 by 20 units, and at scale 2 its texture needs 200 by 40 pixels. A texture of
    // 100 by 20 would look blurred when stretched.
    EXPECT_EQ(cached->getCachedTexture()->getPixelWidth(), 200u) << "the box's width in pixels";
    EXPECT_EQ(cached->getCachedTexture()->getPixelHeight(), 40u);

    // Glyph by glyph in the top 40 pixel rows, from the cache 80 rows lower.
    glview::PixelImage pixels = frame();
    // Rows are counted in pixels, so the 20 units of height cover rows 0 to 39, and the box at y =
    // 40 starts at row 80.
    const int plain = litPixels(pixels, 0, 0, 256, 40);
    EXPECT_GT(plain, 300);
    EXPECT_NEAR(litPixels(pixels, 0, 80, 256, 120), plain, plain / 50);
    for (int x = 0; x < 256; ++x) {
        int column = 0, cachedColumn = 0;
        for (int y = 0; y < 40; ++y) {
            column += (pixels.at(x, y).r > 60) ? 1 : 0;
            cachedColumn += (pixels.at(x, y + 80).r > 60) ? 1 : 0;
        }
        ASSERT_NEAR(cachedColumn, column, 2) << "column " << x;
    }
    cached->setCacheToTexture(false);
    EXPECT_EQ(cached->getCachedTexture(), nullptr);
    pixels = frame();
    EXPECT_EQ(litPixels(pixels, 0, 80, 256, 120), plain) << "glyph by glyph again";
}

TEST_F(TextBoxTest, APlainAndARichBoxPutColourAndBoldWhereTheyBelong)
{
    lm::Font* bold = lm::getFont(fontFile("OpenSans-Bold.ttf"), 0);
    auto* plain = add(new TextBox(240));
    plain->setTextSize(16);
    plain->setText("Plain text, all white");
    plain->position = lm::Point(8, 8, 0);
    plain->doLayout();

    auto* rich = add(new TextBox(240));
    rich->setTextSize(16);
    // Registers the bold face under the element name b, which is what lets the markup below switch
    // fonts.
    rich->setFont(bold, "b");
    rich->setRichText(true);
    rich->setText("Some <b>bold</b> and <c color=\"#FF0000\">red</c> words");
    rich->position = lm::Point(8, 60, 0);
    rich->doLayout();
    const glview::PixelImage pixels = frame();
    // Setting this variable saves the picture for viewing by eye. The checks do not depend on it.
    const char* shot = std::getenv("OVL_TEXT_BOX_SCREENSHOT");
    if (shot != nullptr) {
        pixels.writePng(shot);
    }

    // Glyph indices in the plain text "Some bold and red words".
    const lm::TextLayoutLine& line = rich->getLayout().getLine(0);
    // The plain text has 23 characters, and spaces have glyphs too. While the text stays on one
    // line, a glyph's index is therefore its character's index.
    ASSERT_GE(line.glyphs.size(), 23u);
    // Joins the boxes of the glyphs from first to last, both included, and adds the box's position
    // of (8, 60) to get screen coordinates.
    const auto spanOf = [&](int first, int last) {
        Rect span = line.glyphs[std::size_t(first)].bbox;
        for (int i = first + 1; i <= last; ++i) {
            span.include(line.glyphs[std::size_t(i)].bbox);
        }
        return Rect(span.x + 8, span.y + 60, span.width, span.height);
    };
    // The letters of "bold" are characters 5 to 8 and those of "red" are 14 to 16.
    const Rect boldSpan = spanOf(5, 8);
    const Rect redSpan = spanOf(14, 16);

    int redInside = 0, redOutside = 0, whiteInBold = 0;
    for (int y = 55; y < 100; ++y) {
        for (int x = 0; x < 256; ++x) {
            const glview::Pixel p = pixels.at(x, y);
            const bool red = p.r > 150 && p.g < 60 && p.b < 60;
            // The area is widened by 1 pixel to the left and top and 2 to the right and bottom, so
            // that smoothed edges of the red letters are not counted as stray red.
            const bool inRed = x >= redSpan.x - 1 && x <= redSpan.x + redSpan.width + 2 && y >= redSpan.y - 1 &&
                               y <= redSpan.y + redSpan.height + 2;
            if (red) {
                (inRed ? redInside : redOutside) += 1;
            }
            const bool inBold = x >= boldSpan.x && x <= boldSpan.x + boldSpan.width && y >= boldSpan.y &&
                                y <= boldSpan.y + boldSpan.height;
            whiteInBold += inBold && p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(redInside, 20) << "the red word is red";
    EXPECT_EQ(redOutside, 0) << "nothing else is red";
    // The b element names no colour, so its letters keep the box's own.
    EXPECT_GT(whiteInBold, 20) << "the bold word is drawn in the text colour";

    // The bold word is set in the bold face: its letters advance as that face's do.
    bold->setPointSize(16);
    // The advance depends on the size and glyph last set on the font, so the size is set first and
    // the glyph before each reading.
    float boldWidth = 0;
    for (const char c : std::string("bold")) {
        bold->setGlyph(c);
        boldWidth += bold->getGlyphAdvance().x;
    }
    lm::Font* regular = rich->getLayout().getFont("");
    regular->setPointSize(16);
    float regularWidth = 0;
    for (const char c : std::string("bold")) {
        regular->setGlyph(c);
        regularWidth += regular->getGlyphAdvance().x;
    }
    // If both faces were equally wide, the check below would pass whichever one had been used.
    ASSERT_GT(boldWidth, regularWidth);
    // From the pen position of b (bold) to that of the a of "and" (regular).
    bold->setGlyph('b');
    // A glyph's box begins at its ink. Taking off the bearing leads back to the pen position,
    // where advances can be added up.
    const float boldStart = line.glyphs[5].bbox.x - bold->getGlyphBearing().x;
    regular->setGlyph('a');
    const float andStart = line.glyphs[10].bbox.x - regular->getGlyphBearing().x;
    // The space after "bold" lies outside the b element, so its advance comes from the regular
    // face.
    regular->setGlyph(' ');
    EXPECT_NEAR(andStart - boldStart, boldWidth + regular->getGlyphAdvance().x, 0.01f);

    // Plain: white only, no red at all in its row.
    int plainRed = 0, plainWhite = 0;
    for (int y = 5; y < 40; ++y) {
        for (int x = 0; x < 256; ++x) {
            const glview::Pixel p = pixels.at(x, y);
            plainRed += p.r > 150 && p.g < 60 ? 1 : 0;
            plainWhite += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
        }
    }
    EXPECT_EQ(plainRed, 0);
    EXPECT_GT(plainWhite, 100);
}

// The bold letters from the markup are compared with the same word drawn alone in the bold face
// and again in the regular one. They must match the first closely and differ clearly from the
// second.
TEST_F(TextBoxTest, ABoldRunIsDrawnWithTheBoldFace)
{
    lm::Font* bold = lm::getFont(fontFile("OpenSans-Bold.ttf"), 0);
    auto* rich = add(new TextBox(240));
    rich->setTextSize(18);
    rich->setFont(bold, "b");
    rich->setRichText(true);
    rich->setText("Some <b>bold</b> words");
    rich->position = lm::Point(8, 10, 0);
    rich->doLayout();
    const lm::TextLayoutLine& line = rich->getLayout().getLine(0);
    ASSERT_GE(line.glyphs.size(), 9u);

    // The same letters alone, once in each face, with their first glyph
    // placed where the rich box put its b: the same pen positions.
    const auto alone = [&](lm::Font* face, float y) {
        auto* box = add(new TextBox(240));
        box->setTextSize(18);
        // A null face leaves the box with its default font, which serves as the regular sample.
        if (face != nullptr) {
            box->setFont(face, "");
        }
        box->setText("bold");
        box->doLayout();
        // Lines up the ink of both first letters. If the rich b starts at 45 and this box's own at
        // 1, the box goes to x = 52 and its b appears at 53, the same as 45 + 8. The layout has to
        // run first, as the boxes come from it.
        box->position = lm::Point(8 + line.glyphs[5].bbox.x - box->getLayout().getLine(0).glyphs[0].bbox.x, y, 0);
        return box;
    };
    alone(bold, 70);
    alone(nullptr, 130);
    const glview::PixelImage pixels = frame();

    // Columns of ink over the four letters, row by row band.
    Rect span = line.glyphs[5].bbox;
    for (int i = 6; i <= 8; ++i) {
        span.include(line.glyphs[std::size_t(i)].bbox);
    }
    // The span is relative to the rich box, so 8 is added for its position, with 1 spare column on
    // the left and 2 on the right.
    const int x0 = int(span.x) + 8 - 1, x1 = int(span.x + span.width) + 8 + 2;
    // Each entry is the number of lit pixels in one column, over 50 rows below the given top. The
    // three tops equal the boxes' y positions, so matching entries describe the same part of each
    // word.
    const auto columns = [&](int top) {
        std::vector<int> ink;
        for (int x = x0; x < x1; ++x) {
            int lit = 0;
            for (int y = top; y < top + 50; ++y) {
                lit += pixels.at(x, y).r > 100 ? 1 : 0;
            }
            ink.push_back(lit);
        }
        return ink;
    };
    const std::vector<int> inRich = columns(10), inBold = columns(70), inRegular = columns(130);
    int offFromBold = 0, offFromRegular = 0;
    for (std::size_t i = 0; i < inRich.size(); ++i) {
        offFromBold += std::abs(inRich[i] - inBold[i]);
        offFromRegular += std::abs(inRich[i] - inRegular[i]);
    }
    // On average the word may differ by one pixel in every four columns: for 40 columns, by 10 in
    // total.
    EXPECT_LE(offFromBold, int(inRich.size()) / 4) << "the bold letters are the bold face's";
    // The lower limit of 5 keeps the demand meaningful when the bold match is perfect: the regular
    // face must still be more than 20 pixels off.
    EXPECT_GT(offFromRegular, 4 * std::max(offFromBold, 5)) << "and plainly not the regular face's";
}

}  // namespace
