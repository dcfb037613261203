/*
 * Renders small view and layer trees to images and samples single pixels to check text, pictures,
 * transforms, running animations, masks, tinting, stretchable images, snapshots and clipping.
 * Sample points are chosen well inside or outside an edge, so that antialiasing does not decide
 * the result. Most scenes are rendered straight from their root layer, without a window host. The
 * first scene also goes through PNG files, both for a picture it loads and for the finished
 * screenshot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/window.h"

namespace {

using ui::Color;
using ui::Rect;
using ui::View;

constexpr double kScale = 2;

// An image that went through PNG and FreeImage: red left half, blue right.
ui::ImageRef decodedTestImage(const std::filesystem::path& folder)
{
    auto drawn = ui::Image::draw({40, 20}, 1, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_rectangle(cr, 0, 0, 20, 20);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_rectangle(cr, 20, 0, 20, 20);
        cairo_fill(cr);
    });
    const auto file = folder / "halves.png";
    // A failed write does not stop this helper; the caller's check of the returned image ends the
    // test if nothing could be loaded.
    EXPECT_TRUE(drawn->writePng(file));
    return ui::Image::fromFile(file);
}

// Compares channel by channel with a tolerance of 0.05, about 12 steps of 255, which absorbs
// rounding and slight blending but still tells the test colours apart.
bool near(const Color& a, const Color& b)
{
    return std::abs(a.red - b.red) < 0.05 && std::abs(a.green - b.green) < 0.05 && std::abs(a.blue - b.blue) < 0.05 &&
           std::abs(a.alpha - b.alpha) < 0.05;
}

TEST(ScreenshotTest, ATestScreenDrawsLabelImageButtonAndRotatedView)
{
    foundation::ScopedVirtualTime time;
    const auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
    // The folder must exist before the decoded image is made, since that helper writes its PNG
    // here.
    std::filesystem::create_directories(folder);

    auto window = View::make<ui::Window>(Rect::make(0, 0, 320, 568));
    window->setBackgroundColor(Color::whiteColor());

    auto label = View::make<ui::Label>(Rect::make(20, 40, 280, 40));
    label->setFont(*ui::Font::named("Gotham-Medium", 28));
    label->setText("Orvandelyte");
    window->addSubview(label);

    auto image = decodedTestImage(folder);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (ui::Size{40, 20}));
    auto imageView = View::make<ui::ImageView>(Rect::make(20, 100, 80, 40), image);
    window->addSubview(imageView);

    auto button = View::make<ui::Button>(Rect::make(20, 180, 160, 44));
    button->setBackgroundColor(Color::hex(0x3996BD));
    button->setTitle("WATCH");
    button->titleLabel()->setFont(*ui::Font::named("Gotham-Medium", 17));
    window->addSubview(button);

    auto rotated = View::make(Rect::make(180, 300, 100, 100));
    rotated->setBackgroundColor(Color::hex(0x15A666));
    rotated->setTransform(ui::AffineTransform::rotation(M_PI / 4));
    window->addSubview(rotated);

    // The layer is rendered directly, so pending layout is carried out first.
    window->layoutIfNeeded();
    auto shot = ui::Renderer::renderImage(*window->layer(), kScale);
    ASSERT_EQ(shot->pixelWidth(), 640);
    ASSERT_EQ(shot->pixelHeight(), 1136);
    ASSERT_TRUE(shot->writePng(folder / "test-screen.png"));

    // Takes points and looks up pixels: (30, 120) reads pixel (60, 240) at scale 2.
    auto at = [&](double x, double y) { return shot->pixel(int(x * kScale), int(y * kScale)); };
    const Color white = Color::whiteColor();
    const Color green = Color::hex(0x15A666);
    // The image is stretched over 80 points: red on the left, blue on the right.
    EXPECT_TRUE(near(at(30, 120), Color::rgba(1, 0, 0)));
    // The view spans x from 20 to 100, so the colours meet at 60; 30 and 90 lie well to either
    // side of the smoothed seam.
    EXPECT_TRUE(near(at(90, 120), Color::rgba(0, 0, 1)));
    // The button's background, and its white title in the middle.
    EXPECT_TRUE(near(at(25, 185), Color::hex(0x3996BD)));
    // Row 202 is the button's vertical centre, 180 + 22. Counting near-white samples along it
    // shows that a title is there without depending on exact glyph shapes.
    int titlePixels = 0;
    for (int x = 60; x < 140; ++x) titlePixels += near(at(x, 202), white) ? 1 : 0;
    EXPECT_GT(titlePixels, 5);
    // The rotated square is a diamond: its centre and its top tip are green,
    // the corners of its unrotated frame are white.
    EXPECT_TRUE(near(at(230, 350), green));
    // Turned by 45 degrees about its centre (230, 350), the square reaches 50 × √2, about 70.7
    // points, up and down. Its tip is near y = 279.3, so 282 is just inside.
    EXPECT_TRUE(near(at(230, 282), green));
    // This point is 47 points from the centre on both axes. The sum, 94, exceeds the diamond's
    // reach of 70.7, so it lies outside, although the unrotated square would cover it. The
    // opposite corner below has the same distances.
    EXPECT_TRUE(near(at(183, 303), white));
    EXPECT_TRUE(near(at(277, 397), white));
    // The label drew dark glyphs inside its frame and nothing outside it.
    int dark = 0;
    // Samples one pixel per point, 280 × 30 = 8400 in all, so 200 dark ones need real text but not
    // a particular rasterisation.
    for (int x = 20; x < 300; ++x) {
        for (int y = 45; y < 75; ++y) dark += at(x, y).red < 0.3 ? 1 : 0;
    }
    EXPECT_GT(dark, 200);
    EXPECT_TRUE(near(at(10, 60), white));
}

TEST(ScreenshotTest, PresentationValuesAreWhatIsDrawn)
{
    foundation::ScopedVirtualTime time;
    auto root = View::make(Rect::make(0, 0, 100, 100));
    root->setBackgroundColor(Color::whiteColor());
    auto box = View::make(Rect::make(0, 0, 50, 100));
    box->setBackgroundColor(Color::black());
    root->addSubview(box);
    ui::ViewAnimationOptions linear;
    // With a linear curve the opacity at half time is known to be 0.5; an easing curve could give
    // another value.
    linear.curve = ui::TimingFunction::linear();
    ui::ViewAnimation::animate(1.0, linear, [&] { box->setAlpha(0.0); });
    time.advance(0.5);
    auto shot = ui::Renderer::renderImage(*root->layer(), 1);
    // Black at half opacity over white gives a red value of 0.5. The view's own alpha was already
    // set to 0 in the block, so drawing that value would give 1 here.
    EXPECT_NEAR(shot->pixel(25, 50).red, 0.5, 0.02);
    // In total 1.1 seconds have passed, beyond the animation's end, so the black box has gone and
    // white remains.
    time.advance(0.6);
    EXPECT_NEAR(ui::Renderer::renderImage(*root->layer(), 1)->pixel(25, 50).red, 1.0, 0.01);
}

TEST(ScreenshotTest, MasksAndTemplateImages)
{
    auto root = ui::Layer::make();
    root->setBounds(Rect::make(0, 0, 40, 20));
    root->setPosition({20, 10});
    root->setBackgroundColor(Color::black());
    auto mask = ui::Layer::make();
    mask->setBounds(Rect::make(0, 0, 20, 20));
    // The anchor is the middle of the mask's left edge, so position (0, 10) places the mask over x
    // from 0 to 20, the left half of the root.
    mask->setAnchorPoint({0, 0.5});
    mask->setPosition({0, 10});
    // The mask works by its opacity: where it is opaque the root stays, and where it has nothing
    // the root becomes transparent.
    mask->setBackgroundColor(Color::black());
    root->setMask(mask);
    auto masked = ui::Renderer::renderImage(*root, 1);
    EXPECT_NEAR(masked->pixel(5, 10).alpha, 1.0, 1e-6);
    EXPECT_NEAR(masked->pixel(35, 10).alpha, 0.0, 1e-6);

    // Only the left half of the template is opaque. Drawing it with a colour must replace its
    // black there and leave the right half empty.
    auto shape = ui::Image::draw({10, 10}, 1, [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_rectangle(cr, 0, 0, 5, 10);
        cairo_fill(cr);
    })->withRenderingMode(ui::ImageRenderingMode::AlwaysTemplate);
    auto tinted = ui::Image::draw({10, 10}, 1, [&](cairo_t* cr) {
        shape->drawInRect(cr, Rect::make(0, 0, 10, 10), Color::hex(0xFDB715));
    });
    EXPECT_TRUE(near(tinted->pixel(2, 5), Color::hex(0xFDB715)));
    EXPECT_NEAR(tinted->pixel(8, 5).alpha, 0.0, 1e-6);
}

TEST(ScreenshotTest, ResizableImagesKeepTheirCaps)
{
    // A 10×10 image with a 3-point red border and a white middle.
    auto framed = ui::Image::draw({10, 10}, 1, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, 3, 3, 4, 4);
        cairo_fill(cr);
    })->resizable({3, 3, 3, 3});
    // Only the middle stretches, from 4 by 4 to 54 by 24, while the borders stay 3 points thick.
    // Plain stretching would map x = 5 to 5 / 6 of a source pixel, inside the red border, so white
    // at (5, 15) shows that the left cap kept its width. The last two samples fall in the right
    // cap, from x = 57, and the bottom cap, from y = 27.
    auto drawn = ui::Image::draw({60, 30}, 1, [&](cairo_t* cr) { framed->drawInRect(cr, Rect::make(0, 0, 60, 30)); });
    EXPECT_TRUE(near(drawn->pixel(1, 15), Color::rgba(1, 0, 0)));
    EXPECT_TRUE(near(drawn->pixel(5, 15), Color::whiteColor()));
    EXPECT_TRUE(near(drawn->pixel(58, 15), Color::rgba(1, 0, 0)));
    EXPECT_TRUE(near(drawn->pixel(30, 28), Color::rgba(1, 0, 0)));
}

}  // namespace

namespace {

TEST(SnapshotTest, ASnapshotViewShowsThePictureOfTheViewInItsFrame)
{
    auto view = ui::View::make(ui::Rect::make(10, 20, 30, 40));
    view->setBackgroundColor(ui::Color::hex(0xEA2A11));
    auto snapshot = view->snapshotView();
    EXPECT_EQ(snapshot->frame(), view->frame());
    auto image = view->snapshotImage();
    // A view 30 points wide gives 60 pixels, two per point, so pixel (30, 40) below is the centre
    // of the picture.
    EXPECT_EQ(image->pixelWidth(), 60);
    EXPECT_EQ(image->pixel(30, 40), ui::Color::hex(0xEA2A11));
}

}  // namespace

namespace {

TEST(ClippingTest, AClippingViewCutsItsSubviewsAndHiddenViewsAreNotDrawn)
{
    auto root = ui::View::make(ui::Rect::make(0, 0, 100, 100));
    root->setBackgroundColor(ui::Color::whiteColor());
    auto box = ui::View::make(ui::Rect::make(0, 0, 50, 50));
    // The subview covers 25 to 75 on both axes while its parent ends at 50. Thus (60, 60) is
    // covered only by the part that spills over, and (40, 40) lies in both.
    auto spill = ui::View::make(ui::Rect::make(25, 25, 50, 50));
    spill->setBackgroundColor(ui::Color::black());
    auto hidden = ui::View::make(ui::Rect::make(80, 0, 20, 20));
    hidden->setBackgroundColor(ui::Color::black());
    hidden->setHidden(true);
    root->addSubview(box);
    root->addSubview(hidden);
    box->addSubview(spill);
    auto unclipped = ui::Renderer::renderImage(*root->layer(), 1);
    EXPECT_EQ(unclipped->pixel(60, 60), ui::Color::black());
    // The same tree is rendered again with just this flag changed, so the different pixel at (60,
    // 60) is due to clipping alone.
    box->setClipsToBounds(true);
    auto clipped = ui::Renderer::renderImage(*root->layer(), 1);
    EXPECT_EQ(clipped->pixel(40, 40), ui::Color::black());
    EXPECT_EQ(clipped->pixel(60, 60), ui::Color::whiteColor());
    // This point is inside the hidden view's frame, where the root's white must show.
    EXPECT_EQ(clipped->pixel(90, 10), ui::Color::whiteColor());
}

}  // namespace
