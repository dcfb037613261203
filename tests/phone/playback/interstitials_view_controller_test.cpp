// The interstitials screen over a landscape window, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "services/playback/interstitial_colors.h"
#include "services/playback/interstitials_view_controller.h"
#include "phone/shell/theme_fonts.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/touch_script.h"
#include "platform/ui/window.h"

namespace ovl {
namespace {

// The screen is made with the fixture, but its view joins a window in show(). This gap lets a test
// set values before the view is on screen.
class InterstitialsScreen : public ::testing::Test {
protected:
    // The idiom is global to the process. It is set here and again in TearDown, so a test that
    // changes it does not affect the next one.
    void SetUp() override { ui::Device::setIdiom(ui::UserInterfaceIdiom::Phone); }
    void TearDown() override
    {
        if (screen) screen->view()->removeFromSuperview();
        ui::Device::setIdiom(ui::UserInterfaceIdiom::Phone);
    }

    // The screen as the phone player places it: a child over the player, laid out at the landscape size.
    void show(ui::Size size = {568, 320})
    {
        // Makes a new window and host on each call, which lets one test show several screens at
        // different sizes.
        window = ui::View::make<ui::Window>(ui::Rect{{0, 0}, size});
        host = std::make_shared<ui::ViewController>();
        window->setRootViewController(host);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        host->addChildViewController(screen);
        // The frame is given before the view joins the host, so the screen already has its
        // landscape size when it appears.
        screen->view()->setFrame(host->view()->bounds());
        // The two transition calls bracket the insertion of the view, so the screen gets its
        // appearance callbacks in the usual order, without animation. The parent notice comes last
        // and completes the containment.
        screen->beginAppearanceTransition(true, false);
        host->view()->addSubview(screen->view());
        screen->endAppearanceTransition();
        screen->didMoveToParentViewController(host.get());
        window->layoutIfNeeded();
    }

    // A video whose image is awaited (the empty name): the loading phase runs its 3 s.
    static OVLInterstitialAttributesRef attributes()
    {
        // Returns a new object on each call, although the texts are the same. The test for
        // repeated attributes depends on that difference.
        return OVLInterstitialAPIAttributes::attributesWithLeftTextInitial(
            "NOW", "FROM", "THE LONG NIGHT OF THE GLACIERS", "FROZEN FRONTIERS", std::string(), "Science & Nature",
            std::nullopt);
    }

    // A still of the video as the image fetch hands it over: a glacier valley under a pale sky.
    static ui::ImageRef videoStill()
    {
        // 1136 by 640 pixels at scale 1 is twice the 568 by 320 window, so the still has one pixel
        // for each pixel of the doubled screenshots.
        return ui::Image::draw({1136, 640}, 1, [](cairo_t* cr) {
            cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 640);
            cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.72, 0.88);
            cairo_pattern_add_color_stop_rgb(sky, 1, 0.9, 0.94, 0.97);
            cairo_set_source(cr, sky);
            cairo_paint(cr);
            // The context holds its own reference to the pattern it was given, so the one owned
            // here has to be released to avoid a leak.
            cairo_pattern_destroy(sky);
            cairo_set_source_rgb(cr, 0.32, 0.38, 0.45);
            cairo_move_to(cr, 0, 640);
            // Draws the ridge from the bottom left through six points to the bottom right. The y
            // axis points down, so the point at 140 is the highest peak. The first point names its
            // pair type and the others take it over.
            for (const auto& [x, y] : {std::pair{0, 420}, {220, 180}, {430, 360}, {640, 140}, {900, 380}, {1136, 260}})
                cairo_line_to(cr, x, y);
            cairo_line_to(cr, 1136, 640);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.95, 0.97, 1.0);
            cairo_move_to(cr, 560, 640);
            cairo_line_to(cr, 640, 300);
            cairo_line_to(cr, 720, 640);
            cairo_close_path(cr);
            cairo_fill(cr);
        });
    }

    void tapBackButton()
    {
        // Touches are given in window coordinates. The button area's own bounds are therefore
        // converted, with a null target standing for the window, and the tap lands in the middle.
        const auto area = screen->backButtonHostView();
        const ui::Rect frame = area->convertRectTo(area->bounds(), nullptr);
        ui::TouchScript().tap(0, {frame.midX(), frame.midY()}).play(*window, 0.1);
    }

    // Declared first so that virtual time is in place before the window and screen are made, and
    // still there while they are destroyed.
    foundation::ScopedVirtualTime time;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<OVLVideoInterstitialsViewController> screen = std::make_shared<OVLVideoInterstitialsViewController>();
};

TEST_F(InterstitialsScreen, TheBackButtonReadsWatchUntilATitleIsGiven)
{
    show();
    EXPECT_EQ(screen->backButtonLabel()->text(), "WATCH");
    screen->setBackButtonTitle("BACK TO THE EPISODES");
    EXPECT_EQ(screen->backButtonLabel()->text(), "BACK TO THE EPISODES");
    screen->setBackButtonTitle("");
    EXPECT_EQ(screen->backButtonLabel()->text(), "WATCH");
}

// A title given before the view exists has no label to go to. It is kept, the freshly shown label
// still reads WATCH, and applying the attributes brings in the title with its colour and font.
TEST_F(InterstitialsScreen, ATitleSetBeforeTheViewLoadedShowsOnceAttributesAreApplied)
{
    screen->setBackButtonTitle("SHOWS");
    show();
    EXPECT_EQ(screen->backButtonLabel()->text(), "WATCH");
    screen->setApiProvidedAttributes(attributes());
    const auto label = screen->backButtonLabel();
    EXPECT_EQ(label->text(), "SHOWS");
    EXPECT_EQ(label->textColor(), ovlInterstitialTextColor());
    EXPECT_EQ(label->font(), *ovlGothamMediumWithSize(15));
}

// Checks the result of applying attributes in one go: the drawer takes the size of the view, holds
// the given attributes and puts its root layer into the view.
TEST_F(InterstitialsScreen, AppliedAttributesStackTheDrawingUnderTheBackButtonAndTheLogo)
{
    show();
    screen->setApiProvidedAttributes(attributes());
    const auto& root = screen->interstitialLayerDrawer()->layer();
    ASSERT_TRUE(root);
    EXPECT_EQ(screen->interstitialLayerDrawer()->layerSize(), (ui::Size{568, 320}));
    EXPECT_EQ(root->frame(), (ui::Rect{{0, 0}, {568, 320}}));
    EXPECT_EQ(root->backgroundColor(), ui::Color::black());
    // Sublayers are listed from back to front. The drawing must come first, since it has an opaque
    // black background the size of the screen and would cover the back button and logo from any
    // later place.
    EXPECT_EQ(screen->view()->layer()->sublayers(),
              (std::vector<LayerRef>{root, screen->backButtonHostView()->layer(), screen->logoImageView()->layer()}));
    EXPECT_EQ(screen->view()->subviews().back(), screen->logoImageView());
    EXPECT_EQ(screen->interstitialLayerDrawer()->apiProvidedAttributes(), screen->apiProvidedAttributes());
    EXPECT_FALSE(screen->interstitialLayerDrawer()->layerDictionary().empty());
}

TEST_F(InterstitialsScreen, TheSameAttributesTwiceChangeNothing)
{
    show();
    const auto given = attributes();
    screen->setApiProvidedAttributes(given);
    const auto root = screen->interstitialLayerDrawer()->layer();
    // A copy of the dictionary, so the comparison below is against the state before the second
    // call.
    const auto bars = screen->interstitialLayerDrawer()->layerDictionary();
    // A foreign layer on top acts as a tripwire: a rebuild would remove it or put other layers
    // above it, so finding it still last shows that the second call left the layers alone.
    auto marker = ui::Layer::make();
    screen->view()->layer()->addSublayer(marker);
    screen->setApiProvidedAttributes(given);
    EXPECT_EQ(screen->interstitialLayerDrawer()->layer(), root);
    EXPECT_EQ(screen->interstitialLayerDrawer()->layerDictionary(), bars);
    EXPECT_EQ(screen->view()->layer()->sublayers().back(), marker);
    // Other attributes rebuild the screen's layers.
    screen->setApiProvidedAttributes(attributes());
    // The new object carries the same texts as the first and still causes a rebuild, so sameness
    // is decided by the object and not by its contents. The rebuild removes the marker.
    const auto& sublayers = screen->view()->layer()->sublayers();
    EXPECT_EQ(std::find(sublayers.begin(), sublayers.end(), marker), sublayers.end());
}

TEST_F(InterstitialsScreen, ThePlayedInterstitialEndsWithTheCompletion)
{
    show();
    screen->setApiProvidedAttributes(attributes());
    int completions = 0;
    screen->startPlayingWithCompletion([&] { ++completions; });
    // That is 10.0 s in all. The loading phase takes its full 3.0 s because no image is delivered
    // here, and the completion must come within the remaining 7.0 s, exactly once.
    time.advance(3.0 + 6.5 + 0.5);
    EXPECT_EQ(completions, 1);
}

TEST_F(InterstitialsScreen, TheBackButtonDuringLoadingCancelsAndSuppressesTheCompletion)
{
    show();
    int handled = 0, completions = 0;
    screen->setBackButtonHandler([&] { ++handled; });
    screen->setApiProvidedAttributes(attributes());
    screen->startPlayingWithCompletion([&] { ++completions; });
    // One second in is well inside the 3 s loading phase, so the tap arrives before the main
    // animation has begun.
    time.advance(1.0);
    tapBackButton();
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(screen->interstitialLayerDrawer()->canceled);
    // Twenty seconds is twice what a full play needs in the test above, so a completion that was
    // merely delayed would have shown up by now.
    time.advance(20);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(screen->interstitialLayerDrawer()->interstitialPlaying());
}

TEST_F(InterstitialsScreen, LeavingTheScreenResetsTheDrawer)
{
    show();
    screen->setApiProvidedAttributes(attributes());
    int completions = 0;
    screen->startPlayingWithCompletion([&] { ++completions; });
    // Mirrors show() in reverse: the notice of leaving comes first, the transition calls bracket
    // the removal of the view, and the controller leaves its parent last.
    screen->willMoveToParentViewController(nullptr);
    screen->beginAppearanceTransition(false, false);
    screen->view()->removeFromSuperview();
    screen->endAppearanceTransition();
    screen->removeFromParentViewController();
    // Leaving has to cancel the running interstitial as well as empty its layers, or its timers
    // could still call the completion after the screen has gone.
    EXPECT_TRUE(screen->interstitialLayerDrawer()->canceled);
    EXPECT_TRUE(screen->interstitialLayerDrawer()->layerDictionary().empty());
    time.advance(20);
    EXPECT_EQ(completions, 0);
}

TEST_F(InterstitialsScreen, TheCardPlaysOverTheBarsWithTheLogoInItsCorner)
{
    show();
    screen->setBackButtonTitle("SCIENCE");
    screen->setApiProvidedAttributes(attributes());
    screen->startPlayingWithCompletion({});
    const auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    // The video's still arrives 1.2 s into the loading phase and starts the main animation.
    time.advance(1.2);
    // Hands the picture straight to the drawer, as the fetch would. Playing is expected at once,
    // so the picture ends the loading phase at 1.2 s instead of 3 s.
    screen->interstitialLayerDrawer()->videoImageFetched(videoStill(), true);
    ASSERT_TRUE(screen->interstitialLayerDrawer()->interstitialPlaying());
    double played = 0;
    // The moments are seconds since the main animation began, and the clock is moved by the
    // differences: 0.5, then 1.5, then 3.0. The files are numbered in tenths of a second: 5, 20
    // and 50.
    for (double moment : {0.5, 2.0, 5.0}) {
        time.advance(moment - played);
        played = moment;
        window->layoutIfNeeded();
        const auto picture = ui::Renderer::renderImage(*window->layer(), 2);
        ASSERT_TRUE(picture->writePng(folder / ("interstitials_screen_" + std::to_string(int(moment * 10)) + ".png")));
        // At 0.5 s the bar is still growing, so this moment gives a picture but no pixel checks.
        if (moment < 2) continue;
        SCOPED_TRACE(moment);
        // The edge bar, grown to the full height by 1.2 s, in the category's green.
        EXPECT_EQ(picture->pixel(72, 500), ovlInterstitialGreenColor());
        // The logo's sun, 18 points in from the right and bottom edges.
        const auto logo = screen->logoImageView()->frame();
        // Samples 15 points in from the logo's top left corner, doubled for the two pixels per
        // point. Starting from the frame keeps the sample on the logo wherever layout puts it.
        const auto sun = picture->pixel(int((logo.minX() + 15) * 2), int((logo.minY() + 15) * 2));
        EXPECT_GT(sun.red, 0.9);
        EXPECT_GT(sun.blue, 0.9);
    }
}

TEST_F(InterstitialsScreen, TheBackButtonAndLogoKeepTheDistancesOfTheDeviceKind)
{
    // The distances are measured from the screen edges. On the phone, a logoRight of 18 puts the
    // logo's right edge at 568 - 18 = 550. The pad has values of its own, while the TV shares
    // those of the phone.
    struct Case {
        ui::UserInterfaceIdiom idiom;
        ui::Size screenSize;
        double backLeft, backBottom, logoRight, logoBottom;
    } cases[] = {
        {ui::UserInterfaceIdiom::Pad, {1024, 768}, 155, 2, 28, 28},
        {ui::UserInterfaceIdiom::Phone, {568, 320}, 69, 5, 18, 18},
        {ui::UserInterfaceIdiom::TV, {1920, 1080}, 69, 5, 18, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.idiom));
        ui::Device::setIdiom(c.idiom);
        // Takes the previous screen's view out before the pointer is replaced. The idiom is
        // already set, so the new screen sees the right device kind from its construction on.
        if (screen) screen->view()->removeFromSuperview();
        screen = std::make_shared<OVLVideoInterstitialsViewController>();
        show(c.screenSize);
        const ui::Rect back = screen->backButtonHostView()->frame();
        const ui::Rect logo = screen->logoImageView()->frame();
        EXPECT_DOUBLE_EQ(back.minX(), c.backLeft);
        EXPECT_DOUBLE_EQ(c.screenSize.height - back.maxY(), c.backBottom);
        EXPECT_DOUBLE_EQ(c.screenSize.width - logo.maxX(), c.logoRight);
        EXPECT_DOUBLE_EQ(c.screenSize.height - logo.maxY(), c.logoBottom);
    }
}

}  // namespace
}  // namespace ovl
