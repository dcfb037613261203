/*
 * Checks that an image view may keep a scaled copy of its picture without any visible difference
 * from scaling it afresh. Each test renders the window, compares the pixels with a reference drawn
 * directly by cairo, and reads the view's build counter to learn whether a copy was made or
 * reused. Parameterised tests cover several looks and several kinds of change; the plain ones
 * cover scrolling and rotation. The counter accumulates over a test, so the number and order of
 * renders are part of what is tested.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/image_view.h"
#include "platform/ui/renderer.h"
#include "platform/ui/window.h"
#include "tests/platform/ui/image_compare.h"
#include "tests/platform/ui/test_pictures.h"

namespace {

using ui::Rect;
using ui::View;

// Shared by the window and the reference drawing, so that the pixels around and beneath the
// picture agree.
constexpr unsigned kBackground = 0x202830;

// An image view on a window, placed off the pixel grid; each render
// draws the whole window.
struct ScaledPictureTest : ::testing::Test {
    ui::WindowRef window = View::make<ui::Window>(Rect::make(0, 0, 240, 160));
    // At scale 2 the origin falls on pixel (26.5, 19), so the left edge cuts a pixel in half. A
    // copy made for a whole-pixel origin would differ visibly there.
    std::shared_ptr<ui::ImageView> view = View::make<ui::ImageView>(Rect::make(13.25, 9.5, 150.5, 91));

    ScaledPictureTest()
    {
        window->setBackgroundColor(ui::Color::hex(kBackground));
        view->setImage(ui::test::detailedPhoto(0.9));
        window->addSubview(view);
    }
    ui::ImageRef render(double scale) { return ui::Renderer::renderImage(*window->layer(), scale); }
    // Counts every copy made since the view was created, not just those of the last render.
    int builds() const { return view->scaledPicture().builds(); }
    // The window as the view drew it before it kept a copy: the picture
    // scaled by cairo into the view's bounds.
    ui::ImageRef scaledDirectly(double scale) const
    {
        return ui::Image::draw(window->bounds().size, scale, [this](cairo_t* cr) {
            const ui::Color background = ui::Color::hex(kBackground);
            cairo_set_source_rgba(cr, background.red, background.green, background.blue, background.alpha);
            cairo_paint(cr);
            // Offsetting by the frame's origin matches the view only while it lies directly in the
            // window, untransformed and with its bounds at zero. Tests that move it into a holder
            // or rotate it do not use this reference.
            const Rect frame = view->frame();
            const Rect bounds = view->bounds();
            cairo_translate(cr, frame.minX(), frame.minY());
            cairo_rectangle(cr, bounds.minX(), bounds.minY(), bounds.width(), bounds.height());
            // Aspect fill makes the content rectangle larger than the bounds, so without the clip
            // the reference would paint over the background.
            cairo_clip(cr);
            const auto& image = view->image();
            const bool tinted = image->renderingMode() == ui::ImageRenderingMode::AlwaysTemplate;
            image->drawInRect(cr, ui::contentRect(view->contentMode(), image->size(), bounds),
                              tinted ? std::optional(view->tintColor()) : std::nullopt);
        });
    }
    // Within pixman's rounding of the scaled samples.
    void expectLooksScaledDirectly(const ui::Image& drawn, double scale) const
    {
        // The limit is 2 steps in the worst channel of the worst pixel, so a small local error is
        // not averaged away.
        EXPECT_LE(ui::test::largestChannelDifference(drawn, *scaledDirectly(scale)), 2);
    }
};

// One way of showing the picture; the name becomes the suffix of the test's name.
struct Look {
    const char* name;
    ui::ContentMode mode;
    double scale;
    bool asTemplate;
};

class ScaledPictureLookTest : public ScaledPictureTest, public ::testing::WithParamInterface<Look> {};

// The first draw makes the copy, and every later draw copies it.
TEST_P(ScaledPictureLookTest, TheCopyLooksAsThePictureScaledDirectly)
{
    const Look look = GetParam();
    view->setContentMode(look.mode);
    // The template image and tint are set before the first render, so they do not add a build to
    // the count.
    if (look.asTemplate) {
        view->setImage(ui::test::detailedPhoto(0.9)->withRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
        view->setTintColor(ui::Color::hex(0xE67E22));
    }
    const auto first = render(look.scale);
    EXPECT_EQ(builds(), 1);
    const auto again = render(look.scale);
    EXPECT_EQ(builds(), 1) << "the copy serves every later draw";
    expectLooksScaledDirectly(*first, look.scale);
    // Both draws should come from the same copy, so here no rounding difference is allowed.
    EXPECT_EQ(ui::test::largestChannelDifference(*first, *again), 0);
}

INSTANTIATE_TEST_SUITE_P(Looks, ScaledPictureLookTest,
                         ::testing::Values(Look{"fill", ui::ContentMode::ScaleToFill, 2, false},
                                           Look{"aspectFill", ui::ContentMode::ScaleAspectFill, 2, false},
                                           Look{"aspectFit", ui::ContentMode::ScaleAspectFit, 3, false},
                                           Look{"atScaleOne", ui::ContentMode::ScaleAspectFill, 1, false},
                                           Look{"template", ui::ContentMode::ScaleAspectFit, 2, true}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// One edit applied to a view that already has a copy, and the scale to render at afterwards. The
// edit receives the fixture itself and reaches its public members.
struct Change {
    const char* name;
    std::function<void(ScaledPictureTest&)> apply;
    double scaleAfter;
};

class ScaledPictureChangeTest : public ScaledPictureTest, public ::testing::WithParamInterface<Change> {};

// After each kind of change the copy is made again (at once for a new
// image, else once the picture is drawn the same twice): every draw after
// the change looks as the changed picture scaled directly, which a stale
// copy would not.
TEST_P(ScaledPictureChangeTest, EachChangeMakesTheCopyAgain)
{
    // The starting state makes every edit visible: a template picture reacts to a new tint, and
    // aspect fill differs from the later scale to fill.
    view->setContentMode(ui::ContentMode::ScaleAspectFill);
    view->setImage(ui::test::detailedPhoto(0.9)->withRenderingMode(ui::ImageRenderingMode::AlwaysTemplate));
    view->setTintColor(ui::Color::hex(0x2E86C1));
    render(2);
    ASSERT_EQ(builds(), 1);

    // The "scale" case edits nothing; its change is the render at 3 instead of 2.
    GetParam().apply(*this);
    const double scale = GetParam().scaleAfter;
    // Three draws cover each stage: the first after the change, the one by which the copy has been
    // made again, and one served from that copy.
    for (int draw = 0; draw < 3; ++draw) {
        SCOPED_TRACE(draw);
        expectLooksScaledDirectly(*render(scale), scale);
    }
    // One build from before the change and exactly one after it, so the copy is neither kept stale
    // nor rebuilt on every draw.
    EXPECT_EQ(builds(), 2);
}

// The move within a pixel keeps the size but takes the origin at scale 2 from (26.5, 19) to (81.5,
// 60.5), so the vertical fraction changes from 0 to a half.
INSTANTIATE_TEST_SUITE_P(
    Changes, ScaledPictureChangeTest,
    ::testing::Values(
        Change{"picture", [](ScaledPictureTest& s) { s.view->setImage(ui::test::detailedPhoto(0.2)); }, 2},
        Change{"size", [](ScaledPictureTest& s) { s.view->setFrame(Rect::make(13.25, 9.5, 120, 130)); }, 2},
        Change{"scale", [](ScaledPictureTest&) {}, 3},
        Change{"contentMode", [](ScaledPictureTest& s) { s.view->setContentMode(ui::ContentMode::ScaleToFill); }, 2},
        Change{"tint", [](ScaledPictureTest& s) { s.view->setTintColor(ui::Color::hex(0xC0392B)); }, 2},
        Change{"placeWithinAPixel", [](ScaledPictureTest& s) { s.view->setFrame(Rect::make(40.75, 30.25, 150.5, 91)); },
               2}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(ScaledPictureTest, AScrollByWholePixelsKeepsTheCopyAndOneByFractionsDrawsDirectly)
{
    // The holder acts as a scroll view: moving its bounds origin shifts the picture while the
    // view's own frame stays the same.
    auto holder = View::make(window->bounds());
    window->addSubview(holder);
    holder->addSubview(view);
    render(2);
    ASSERT_EQ(builds(), 1);
    // Each step is 5 points, or 10 pixels at scale 2, so the picture's fraction of a pixel never
    // changes.
    for (int step = 1; step <= 4; ++step) {
        holder->setBounds(Rect::make(0, 5 * step, 240, 160));
        render(2);
    }
    EXPECT_EQ(builds(), 1) << "whole points at scale 2 keep the phase";
    // Each step is 0.3 points, or 0.6 pixels, so all four draws land on different fractions and
    // none repeats the place of the draw before.
    for (int step = 1; step <= 4; ++step) {
        holder->setBounds(Rect::make(0, 20 + 0.3 * step, 240, 160));
        render(2);
    }
    EXPECT_EQ(builds(), 1) << "a new place in each draw is drawn directly";
    // The bounds are those of the loop's last step, which makes this the second draw in a row at
    // that place.
    render(2);
    EXPECT_EQ(builds(), 2) << "held still, the picture is copied at its new place";
}

TEST_F(ScaledPictureTest, ATurnedPictureIsDrawnDirectly)
{
    view->setTransform(ui::AffineTransform::rotation(0.3));
    // Two renders are needed, because a picture held still could otherwise be copied on the
    // second.
    render(2);
    render(2);
    EXPECT_EQ(builds(), 0) << "a copy turned again would be sampled twice";
}

}  // namespace
