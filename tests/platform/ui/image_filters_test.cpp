/*
 * Runs the image filters on small synthetic pictures and compares single pixels or sizes with
 * values worked out by hand. Inputs are flat colours, one white dot or a blank image, so each
 * expected result follows from simple arithmetic. Colours are compared through one shared
 * tolerance helper, while sizes and scales must match exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/image_filters.h"

namespace {

using ui::Color;
namespace filters = ui::filters;

// The default tolerance of 0.01 is about two and a half steps of an 8-bit channel (1/255 is
// roughly 0.004), so rounding in storage passes but a wrong formula does not.
void expectColor(const Color& actual, const Color& expected, double tolerance = 0.01)
{
    EXPECT_NEAR(actual.red, expected.red, tolerance);
    EXPECT_NEAR(actual.green, expected.green, tolerance);
    EXPECT_NEAR(actual.blue, expected.blue, tolerance);
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance);
}

TEST(ImageFiltersTest, ColorControlsTable)
{
    auto orange = filters::solidColor(Color::rgba(1.0, 0.5, 0.0), {4, 4});
    // Luminance of the orange: red 1.0 and green 0.5 are weighted and blue adds nothing, giving
    // about 0.570.
    const double grey = 0.2125 + 0.7154 * 0.5;
    const struct {
        double saturation, brightness, contrast;
        Color expected;
    } cases[] = {
        {1, 0, 1, Color::rgba(1.0, 0.5, 0.0)},
        {0, 0, 1, Color::rgba(grey, grey, grey)},
        {1, -0.2, 1, Color::rgba(0.8, 0.3, 0.0)},
        {1, 0, 0, Color::rgba(0.5, 0.5, 0.5)},
        {1, 0, 2, Color::rgba(1.0, 0.5, 0.0)},
    };
    // Brightness is added: -0.2 turns (1, 0.5, 0) into (0.8, 0.3, 0), with blue held at 0.
    // Contrast scales the distance from 0.5: a factor of 2 gives (1.5, 0.5, -0.5), which clamps
    // back to the original orange.
    for (const auto& c : cases) {
        auto out = filters::colorControls(*orange, c.saturation, c.brightness, c.contrast);
        expectColor(out->pixel(1, 1), c.expected);
    }
}

TEST(ImageFiltersTest, BlurSpreadsAPointAndKeepsAFlatImage)
{
    auto flat = filters::gaussianBlur(*filters::solidColor(Color::hex(0x3996BD), {20, 10}), 3);
    EXPECT_EQ(flat->pixelWidth(), 20);
    // Opposite corners are checked because a blur that mixed in transparent pixels from beyond the
    // border would fade there first.
    expectColor(flat->pixel(0, 0), Color::hex(0x3996BD));
    expectColor(flat->pixel(19, 9), Color::hex(0x3996BD));

    auto dot = ui::Image::draw({21, 21}, 1, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 10, 10, 1, 1);
        cairo_fill(cr);
    });
    auto blurred = filters::gaussianBlur(*dot, 2);
    const double centre = blurred->pixel(10, 10).red;
    const double near = blurred->pixel(12, 10).red;
    EXPECT_LT(centre, 0.1);
    EXPECT_GT(near, 0.01);
    // One standard deviation of 2 pixels: the value two pixels away is e^-1/2 of the centre's.
    EXPECT_NEAR(near / centre, std::exp(-0.5), 0.15);
    // A radius of 0 must leave the dot at exactly 1.0, hence no tolerance.
    auto unchanged = filters::gaussianBlur(*dot, 0);
    EXPECT_EQ(unchanged->pixel(10, 10).red, 1.0);
}

TEST(ImageFiltersTest, OverlayOverHalfBlackDarkens)
{
    auto white = filters::solidColor(Color::whiteColor(), {2, 2});
    auto grey = filters::solidColor(Color::white(0.5), {2, 2});
    auto shade = filters::solidColor(Color::black().withAlpha(0.5), {2, 2});
    // Over a black backdrop the overlay multiplies; at half coverage the
    // result lies halfway between the source and that product.
    expectColor(filters::overlayBlend(*white, *shade)->pixel(0, 0), Color::white(0.5));
    // The product with black is 0, so half coverage takes 0.5 to 0.25.
    expectColor(filters::overlayBlend(*grey, *shade)->pixel(0, 0), Color::white(0.25));
}

TEST(ImageFiltersTest, ScaleAndCropWorkInPixels)
{
    // 100 by 50 points at scale 2 is 200 by 100 pixels. Halving the pixels also halves the scale,
    // so the size in points stays the same.
    auto source = ui::Image::blank({100, 50}, 2);
    auto half = filters::scaled(*source, 0.5);
    EXPECT_EQ(half->pixelWidth(), 100);
    EXPECT_EQ(half->scale(), 1.0);
    EXPECT_EQ(half->size(), (ui::Size{100, 50}));
    // The crop asks for pixel columns 190 to 240, but the source ends at 200, so 10 columns
    // remain.
    auto piece = filters::cropped(*source, ui::Rect::make(190, 0, 50, 20));
    EXPECT_EQ(piece->size(), (ui::Size{10, 20}));
}

}  // namespace
