/*
 * Checks glyph metrics and glyph pictures of a real font file, and what a font without a file
 * answers. A Font keeps a current size and a current glyph, and its getters answer for those two,
 * so each test sets both before it reads. The screen scale is global state that a ScreenScale
 * object holds for its lifetime, which is why the scale test creates and drops one between
 * readings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "lmcode/source/font.h"
#include "lmcode/source/image.h"
#include "lmcode/source/log.h"
#include "tests/lmcode/source/picture_files.h"
#include "tests/lmcode/source/temporary_directory.h"

namespace {

using lm::Font;

std::string fontFile(const std::string& name)
{
    // Without the variable the path is relative to the working directory, which then has to be the
    // source root.
    const char* source = std::getenv("OVL_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/resources/fonts/" + name;
}

struct Metrics {
    lm::Rect bounds;
    lm::Point advance;
    lm::Point bearing;
    float lineHeight;
    float ascender;
};

// Leaves the font at 12 points with this glyph current, so a caller that wants another size has to
// set it again afterwards.
Metrics metricsOf(Font& font, int code)
{
    font.setPointSize(12);
    font.setGlyph(code);
    return {font.getGlyphBounds(), font.getGlyphAdvance(), font.getGlyphBearing(), font.getLineHeight(),
            font.getAscender()};
}

TEST(FontTest, MetricsAtScaleTwoAreHalfThePixelSizesAtTwentyFourPixels)
{
    // 12 points at scale 2 render at 24 pixels per em: the same pixels as 24
    // points at scale 1, each metric then halved.
    Font atOne(fontFile("OpenSans-Regular.ttf"), "", Font::kUnicodeEncoding);
    // Held by pointer so that the loop can end the scale and start it again. Each round begins and
    // ends at scale 2.
    std::unique_ptr<lmtest::ScreenScale> scale = std::make_unique<lmtest::ScreenScale>(2.0f);
    Font atTwo(fontFile("OpenSans-Regular.ttf"), "", Font::kUnicodeEncoding);
    for (const int code : {int('A'), int('g'), int('W'), 233}) {
        const Metrics two = metricsOf(atTwo, code);
        // Back to scale 1 for atOne, whose metrics are all copied out before the scale returns to
        // 2.
        scale.reset();
        atOne.setPointSize(24);
        atOne.setGlyph(code);
        const lm::Rect pixels = atOne.getGlyphBounds();
        const lm::Point advance = atOne.getGlyphAdvance();
        const float lineHeight = atOne.getLineHeight();
        scale = std::make_unique<lmtest::ScreenScale>(2.0f);
        // Rules out a match of zero with zero, which a font that failed to load would give.
        EXPECT_GT(pixels.width, 0) << code;
        EXPECT_FLOAT_EQ(two.bounds.width, pixels.width / 2) << code;
        EXPECT_FLOAT_EQ(two.bounds.height, pixels.height / 2) << code;
        EXPECT_FLOAT_EQ(two.advance.x, advance.x / 2) << code;
        EXPECT_FLOAT_EQ(two.lineHeight, lineHeight / 2) << code;
    }
}

TEST(FontTest, TablesAreKeptPerSizeAndOtherCodesAreLoadedOnDemand)
{
    Font font(fontFile("OpenSans-Regular.ttf"), "", Font::kUnicodeEncoding);
    const Metrics at12 = metricsOf(font, 'M');
    font.setPointSize(30);
    font.setGlyph('M');
    const float at30 = font.getGlyphAdvance().x;
    // The sizes differ by 30 / 12 = 2.5; asking only for more than 2 leaves room for rounding.
    EXPECT_GT(at30, at12.advance.x * 2);
    EXPECT_EQ(metricsOf(font, 'M').advance, at12.advance) << "back at 12 the table answers as before";

    font.setPointSize(12);
    font.setGlyph(233);
    const float eAcute12 = font.getGlyphAdvance().x;
    font.setPointSize(30);
    font.setGlyph(233);
    EXPECT_GT(font.getGlyphAdvance().x, eAcute12 * 2) << "the glyph is loaded again at the new size";
}

// The picture is two pixels wider and higher than the glyph's bounds, one for each side. All
// border pixels must be exactly zero, and the first that is not ends the test.
TEST(FontTest, AGlyphPictureHasAnEmptyOnePixelBorder)
{
    Font font(fontFile("OpenSans-Regular.ttf"), "", Font::kUnicodeEncoding);
    font.setPointSize(20);
    font.setGlyph('H');
    const lm::Rect bounds = font.getGlyphBounds();
    const std::unique_ptr<lm::Image> picture(font.getGlyphImage());
    ASSERT_TRUE(picture->isValid());
    EXPECT_EQ(picture->getBytesPerPixel(), 1u);
    EXPECT_EQ(picture->getWidth(), unsigned(bounds.width) + 2);
    EXPECT_EQ(picture->getHeight(), unsigned(bounds.height) + 2);
    const unsigned w = picture->getWidth(), h = picture->getHeight();
    float ink = 0;
    for (unsigned x = 0; x < w; ++x) {
        for (unsigned y = 0; y < h; ++y) {
            const float v = picture->getPixel(float(x), float(y)).r;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                ASSERT_EQ(v, 0.0f) << x << ", " << y;
            }
            ink += v;
        }
    }
    // A blank picture would pass the border check too, so the sum proves that a glyph was drawn.
    EXPECT_GT(ink, 10.0f);
    // H's crossbar is in the middle: the middle row has ink between the stems.
    EXPECT_GT(picture->getPixel(float(w) / 2, float(h) / 2).r, 0.5f);
}

// A font without a face still answers every call, with zeros and a valid picture, so callers need
// no check of their own.
TEST(FontTest, AMissingFontAnswersZeroMetricsAndLogsOnce)
{
    TemporaryDirectory dir;
    lm::setLogFile(dir.file("log.text"));
    // The capture starts before the font is built and ends after the last getter, so a line
    // repeated by a later call would be counted.
    testing::internal::CaptureStderr();
    Font font(dir.file("missing.ttf"), "", Font::kUnicodeEncoding);
    EXPECT_FALSE(font.hasFace());
    for (const int code : {int('A'), 233}) {
        font.setPointSize(14);
        font.setGlyph(code);
        EXPECT_EQ(font.getGlyphBounds().width, 0);
        EXPECT_EQ(font.getGlyphAdvance(), lm::Point(0, 0, 0));
        EXPECT_EQ(font.getGlyphDescent(), 0);
        const std::unique_ptr<lm::Image> picture(font.getGlyphImage());
        EXPECT_TRUE(picture->isValid());
    }
    EXPECT_EQ(font.getLineHeight(), 0);
    EXPECT_EQ(font.getFamilyName(), "");
    const std::string logged = testing::internal::GetCapturedStderr();
    // Later log lines must not go to dir, which ends with this test.
    lm::setLogFile("log.text");
    EXPECT_NE(logged.find("missing.ttf"), std::string::npos);
    // The first and last places where the name occurs are the same, so it occurs once.
    EXPECT_EQ(logged.find("missing.ttf"), logged.rfind("missing.ttf")) << "one line only";
}

}  // namespace
