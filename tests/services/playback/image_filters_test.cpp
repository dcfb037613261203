/*
 * Checks the blur and colour filters on a drawn image, half red and half white, so that single
 * pixels show how colours mix or shift. The filters work in pixels and return a new image of scale
 * 1, or nothing when the source has no bitmap.
 */
#include <gtest/gtest.h>

#include "services/playback/image_filters.h"

using namespace ovl;

namespace {

// Left half red, right half white, `size` points at `scale`.
ui::ImageRef halves(ui::Size size, double scale)
{
    // White covers everything before red goes over the left half. Green is therefore 0 on the left
    // and 1 on the right, which is why the tests read that channel.
    return ui::Image::draw(size, scale, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, 0, 0, size.width / 2, size.height);
        cairo_fill(cr);
    });
}

}  // namespace

TEST(ImageFilters, ResultsHaveScaleOneAndThePixelSizeOfTheSource)
{
    // 100 by 50 points at scale 2 make the 200 by 100 pixels expected below.
    const auto source = halves({100, 50}, 2);
    for (float radius : {0.0f, 2.0f, 2.5f, 12.0f}) {
        const auto blurred = ovlApplyBlurWithRadius(source, radius, ui::Color::white(0.2), 0.6f);
        ASSERT_TRUE(blurred) << radius;
        EXPECT_EQ(blurred->scale(), 1) << radius;
        EXPECT_EQ(blurred->size(), (ui::Size{200, 100})) << radius;
    }
    const auto corrected = ovlImageWithSaturation(source, 1, 0, 1);
    EXPECT_EQ(corrected->scale(), 1);
    EXPECT_EQ(corrected->size(), (ui::Size{200, 100}));
}

TEST(ImageFilters, NoRadiusNoTintAndFactorOneGiveAnUnchangedCopy)
{
    const auto source = halves({40, 20}, 2);
    const auto copy = ovlApplyBlurWithRadius(source, 0, std::nullopt, 1);
    ASSERT_TRUE(copy);
    // Even with nothing to do the result is a separate image, not the source itself.
    EXPECT_NE(copy, source);
    // The image is 80 pixels wide, so 39 and 40 lie on either side of the colour edge.
    for (int x : {0, 39, 40, 79})
        for (int y : {0, 39}) EXPECT_EQ(copy->pixel(x, y), source->pixel(x, y)) << x << "," << y;
}

TEST(ImageFilters, TheBlurSoftensTheEdgeAndTheFactorDesaturates)
{
    const auto source = halves({100, 50}, 1);
    const auto blurred = ovlApplyBlurWithRadius(source, 6, std::nullopt, 1);
    // Far from the edge the halves keep their colours; at the edge they mix.
    EXPECT_NEAR(blurred->pixel(5, 25).green, 0, 0.02);
    EXPECT_NEAR(blurred->pixel(95, 25).green, 1, 0.02);
    EXPECT_GT(blurred->pixel(50, 25).green, 0.2);
    EXPECT_LT(blurred->pixel(50, 25).green, 0.8);
    // Factor 0 removes all colour, so the three channels of the red half become equal.
    const auto grey = ovlApplyBlurWithRadius(source, 0, std::nullopt, 0);
    const auto red = grey->pixel(10, 25);
    EXPECT_NEAR(red.red, red.green, 0.02);
    EXPECT_NEAR(red.green, red.blue, 0.02);
}

TEST(ImageFilters, ColourControlsChangeSaturationBrightnessAndContrast)
{
    const auto source = halves({20, 10}, 1);
    // Brightness is added to the channels: the red half's green goes from 0 to 0.2.
    const auto brighter = ovlImageWithSaturation(source, 1, 0.2f, 1);
    EXPECT_NEAR(brighter->pixel(2, 5).green, 0.2, 0.02);
    // Contrast 0 pulls each channel to the middle, so red's 1 and white's 1 both end at 0.5.
    const auto flat = ovlImageWithSaturation(source, 1, 0, 0);
    EXPECT_NEAR(flat->pixel(2, 5).red, 0.5, 0.02);
    EXPECT_NEAR(flat->pixel(18, 5).blue, 0.5, 0.02);
}

// A null source and one of zero size both give a null result, which callers have to check for.
TEST(ImageFilters, NoBitmapGivesNoResult)
{
    EXPECT_FALSE(ovlApplyBlurWithRadius(nullptr, 4, std::nullopt, 1));
    EXPECT_FALSE(ovlImageWithSaturation(nullptr, 1, 0, 1));
    EXPECT_FALSE(ovlApplyBlurWithRadius(ui::Image::blank({0, 0}, 1), 4, std::nullopt, 1));
}
