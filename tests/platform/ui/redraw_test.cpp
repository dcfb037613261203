/*
 * Checks that the window host redraws no more than a change needs, and that its partly redrawn
 * picture still matches a full drawing of the layer tree. The fixture builds a small screen,
 * starts the host and lets it come to rest; each test then changes a view, advances virtual time
 * and looks at the frame count, the damage or the pixels. Both pictures are taken at the same
 * virtual instant, so a running animation has the same state in each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "platform/foundation/clock.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/window_host.h"
#include "tests/platform/ui/image_compare.h"

namespace {

using ui::Color;
using ui::Rect;
using ui::View;

constexpr double kFrame = 1.0 / 60;

// A headless host drawing a still screen: a title, a translucent card with a
// picture and a caption, and a badge, over the window's background.
class RedrawTest : public ::testing::Test {
public:
    // Declared first, so virtual time is in place before the window and host are made and outlives
    // them when the members are destroyed in reverse order.
    foundation::ScopedVirtualTime time;
    std::shared_ptr<ui::Window> window = View::make<ui::Window>(ui::Screen::main().bounds());
    std::shared_ptr<ui::Label> title = View::make<ui::Label>(Rect::make(16, 40, 200, 24));
    std::shared_ptr<View> card = View::make(Rect::make(16, 80, 288, 200));
    std::shared_ptr<ui::ImageView> picture = View::make<ui::ImageView>(Rect::make(8, 8, 272, 150));
    std::shared_ptr<ui::Label> caption = View::make<ui::Label>(Rect::make(8, 166, 272, 24));
    std::shared_ptr<View> badge = View::make(Rect::make(260, 300, 40, 20));
    std::unique_ptr<ui::WindowHost> host;

    void SetUp() override
    {
        window->setBackgroundColor(Color::white(1, 1));
        title->setText("Tonight on the Channel");
        card->setBackgroundColor(Color::rgba(0.1, 0.2, 0.4, 0.8));
        card->setAlpha(0.9);
        picture->setImage(ui::Image::draw({68, 38}, 2, [](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0.9, 0.6, 0.2);
            cairo_arc(cr, 34, 19, 15, 0, 6.3);
            cairo_fill(cr);
        }));
        caption->setText("Harbour Lights, episode four");
        caption->setTextColor(Color::white(1, 1));
        badge->setBackgroundColor(Color::hex(0xC0392B));
        badge->layer()->setCornerRadius(6);
        card->addSubview(picture);
        card->addSubview(caption);
        window->addSubview(title);
        window->addSubview(card);
        window->addSubview(badge);
        host = std::make_unique<ui::WindowHost>(window, ui::WindowHostOptions{});
        host->start();
        // Half a second lets the first drawing happen here, so that the tests count just the
        // frames their own changes cause.
        time.advance(0.5);
    }

    // The host's kept picture against a full drawing of the tree: the same
    // to the bit, or, where a scaled picture was drawn again, within the
    // rounding of its samples.
    void expectSameAsFullRedraw(int tolerance = 0)
    {
        const auto kept = host->renderFrame();
        const auto full = ui::Image::draw(window->bounds().size, ui::Screen::main().scale(), [&](cairo_t* cr) {
            ui::Renderer::draw(*window->layer(), cr, foundation::sharedClock().now());
        });
        ASSERT_EQ(kept->pixelHeight(), full->pixelHeight());
        ASSERT_EQ(kept->pixelWidth(), full->pixelWidth());
        EXPECT_LE(ui::test::largestChannelDifference(*kept, *full), tolerance) << "the largest difference of a colour channel from a full redraw";
    }
};

TEST_F(RedrawTest, AStillScreenDrawsNoFrame)
{
    // Counts are compared with this starting value because the host has already drawn during
    // set-up.
    const auto drawn = host->framesDrawn();
    time.advance(2);
    EXPECT_EQ(host->framesDrawn(), drawn);
}

TEST_F(RedrawTest, ANewLabelTextDrawsOneFrameOverTheLabelOnly)
{
    const auto drawn = host->framesDrawn();
    title->setText("Tomorrow on the Channel");
    time.advance(kFrame);
    EXPECT_EQ(host->framesDrawn(), drawn + 1);
    ASSERT_EQ(host->lastDamage().size(), 1u);
    // The title is a direct subview of the window, so its frame is already in window coordinates
    // and must equal the damage exactly. A larger rectangle would mean neighbouring content was
    // drawn again.
    EXPECT_EQ(host->lastDamage().front(), Rect::make(16, 40, 200, 24));
    // A further second without changes must add no frame: the damage has to be used up by the
    // frame that drew it.
    time.advance(1);
    EXPECT_EQ(host->framesDrawn(), drawn + 1);
    expectSameAsFullRedraw();
}

// One case of the parameterised test: its name becomes the test's suffix, and its function alters
// the fixture it is given. The fixture's members are public so that these functions can reach them
// from outside the class.
struct Change {
    const char* name;
    std::function<void(RedrawTest&)> make;
    // Whether the change draws the scaled picture again.
    bool redrawsPicture = false;
};

class RedrawChangeTest : public RedrawTest, public ::testing::WithParamInterface<Change> {};

TEST_P(RedrawChangeTest, TheKeptPictureShowsWhatAFullRedrawShows)
{
    GetParam().make(*this);
    // Thirty frames make half a second, twice the length of the 0.25 second badge animation, so
    // about half the comparisons see it moving and the rest see it settled. Comparing after each
    // frame catches a trail left halfway that a later frame might cover.
    for (int i = 0; i < 30; ++i) {
        time.advance(kFrame);
        expectSameAsFullRedraw(GetParam().redrawsPicture ? 2 : 0);
    }
}

// Names must be unique and made of letters and digits, as GoogleTest builds test names from them.
// The card moves to a fractional place, so its edges fall between pixels.
INSTANTIATE_TEST_SUITE_P(
    Changes, RedrawChangeTest,
    ::testing::Values(
        Change{"CaptionInATranslucentCard", [](RedrawTest& s) { s.caption->setText("Harbour Lights, the finale"); }},
        Change{"CardMoves", [](RedrawTest& s) { s.card->setFrame(Rect::make(24.5, 120.25, 288, 200)); }, true},
        Change{"CardFades", [](RedrawTest& s) { s.card->setAlpha(0.4); }, true},
        Change{"BadgeHidden", [](RedrawTest& s) { s.badge->setHidden(true); }},
        Change{"PictureRemoved", [](RedrawTest& s) { s.picture->removeFromSuperview(); }},
        Change{"BadgeAnimatesAcross",
               [](RedrawTest& s) {
                   // The badge changes both place and size, from 40 by 20 at (260, 300) to 60 by
                   // 30 at (20, 400), so each step must repaint where it was as well as where it
                   // is now.
                   ui::ViewAnimation::animate(0.25, [&s] { s.badge->setFrame(Rect::make(20, 400, 60, 30)); });
               }},
        Change{"WindowBackground", [](RedrawTest& s) { s.window->setBackgroundColor(Color::hex(0xF4F1EA)); }, true}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
