/*
 * Runs a window host together with a GL view and checks the composed picture, the number of
 * overlay uploads and the routing of input. A frame passes through the host first, which prepares
 * the views' picture, and then through the GL view, which draws its scene and lays that picture on
 * top. Most tests read single pixels back, in pixels at scale 2, while views and host touches use
 * points. Virtual time drives the running host and animations, so frame counts don't depend on the
 * machine. The last two tests open real windows and feed them through SDL's event queue.
 */
#include <GLES2/gl2.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/foundation/timer.h"
#include "platform/glview/driver_pin.h"
#include "platform/ui/button.h"
#include "platform/ui/gl_view_content.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"
#include "platform/ui/renderer.h"
#include "platform/ui/slider.h"
#include "platform/ui/switch_control.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/window_host.h"

namespace {

using ui::Color;
using ui::Point;
using ui::Rect;
using ui::View;

// A headless GL view of the window's size whose scene is a solid colour, as
// the window host's content; touches that reach it are logged.
class WindowHostTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite creates a GL view.
    static void SetUpTestSuite() { glview::keepDriverLoaded(); }
    // Declared first so that it is in place before the window and the GL view are created and is
    // removed after they are gone.
    foundation::ScopedVirtualTime time;
    std::shared_ptr<ui::Window> window = View::make<ui::Window>(ui::Screen::main().bounds());
    // In pixels this covers x 40..240 and y 1000..1088, which is why the tests sample (50, 1010)
    // for a toolkit view.
    std::shared_ptr<ui::Button> button = View::make<ui::Button>(Rect::make(20, 500, 100, 44));
    std::shared_ptr<glview::GLViewController> controller;
    std::shared_ptr<ui::GLViewContent> content;
    std::vector<std::pair<glview::TouchPhase, Point>> glTouches;
    // Read anew by the drawing callback on each GL frame, so a change shows only once the scene is
    // drawn again.
    float sceneRed = 200.0f / 255;

    void SetUp() override
    {
        button->setBackgroundColor(Color::hex(0x3996BD));
        window->addSubview(button);
        glview::GLViewOptions options;
        options.width = 320;
        options.height = 568;
        options.scale = 2;
        options.headless = true;
        controller = std::make_shared<glview::GLViewController>(options);
        // A fatal failure in SetUp keeps the test body from running on an unusable controller.
        ASSERT_TRUE(controller->isValid()) << controller->error();
        controller->setDelegate({nullptr, [this] {
                                     glClearColor(sceneRed, 0, 0, 1);
                                     glClear(GL_COLOR_BUFFER_BIT);
                                 },
                                 nullptr, nullptr});
        content = std::make_shared<ui::GLViewContent>(
            controller, [this](glview::TouchPhase phase, const std::vector<glview::Touch>& touches) {
                // Adds one entry per finger, so a call with two touches would log two entries of
                // the same phase.
                for (const auto& touch : touches) glTouches.push_back({phase, {touch.x, touch.y}});
            });
    }
    // One frame on screen: the host's, then the GL view's.
    void frame(ui::WindowHost& host)
    {
        // The host must go first: the GL frame that follows then already includes the views'
        // current picture.
        host.frame();
        controller->frame();
    }
    Color shown(int x, int y)
    {
        // Takes pixels, not points, and drops the alpha, so the colour returned is opaque.
        const auto pixel = controller->readPixels().at(x, y);
        return Color::rgb255(pixel.r, pixel.g, pixel.b);
    }
};

TEST_F(WindowHostTest, TheGLViewComposesTheViewsOverItsFrameOnTheGPU)
{
    // The veil covers pixels 0..320 by 0..200, clear of both the button and the sample point (400,
    // 600).
    auto veil = View::make(Rect::make(0, 0, 160, 100));
    veil->setBackgroundColor(Color::rgba(0, 0, 1, 0.5));
    window->addSubview(veil);
    ui::WindowHost host(window, {});
    host.setGLContent(content);
    controller->startAnimation();
    frame(host);
    EXPECT_EQ(shown(400, 600), Color::rgb255(200, 0, 0)) << "the GL frame under a transparent area";
    EXPECT_EQ(shown(50, 1010), Color::hex(0x3996BD)) << "a toolkit view over it";
    const Color blended = shown(100, 100);
    // Half of red 200 is 100, and half of blue 255 is 127.5. The tolerance of 1.5 leaves room for
    // rounding in the blend.
    EXPECT_NEAR(blended.red * 255, 100, 1.5);
    EXPECT_NEAR(blended.blue * 255, 128, 1.5);

    // A screenshot reads back what the GL view shows.
    auto picture = host.renderFrame();
    EXPECT_EQ(picture->pixelWidth(), 640);
    EXPECT_EQ(picture->pixel(400, 600), Color::rgb255(200, 0, 0));
    EXPECT_EQ(picture->pixel(50, 1010), Color::hex(0x3996BD));
    const auto file = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots" / "gl-under-views.png";
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(host.screenshot(file));
}

TEST_F(WindowHostTest, AWindowsOwnGLContentIsShownFromTheHostsNextFrame)
{
    ui::WindowHost host(window, {});
    controller->startAnimation();
    frame(host);
    // The controller is already drawing, but nothing ties it to the host yet, so the area without
    // views stays transparent.
    EXPECT_EQ(host.renderFrame()->pixel(400, 600), Color::clear()) << "no GL content yet";
    // Set on the window after the host was built; the host has to notice it by itself on its next
    // frame.
    window->setGLContent(content);
    frame(host);
    EXPECT_EQ(host.renderFrame()->pixel(400, 600), Color::rgb255(200, 0, 0));
    EXPECT_EQ(host.renderFrame()->pixel(50, 1010), Color::hex(0x3996BD));
}

TEST_F(WindowHostTest, TheViewsAreDrawnAndUploadedOnlyWhenTheyChanged)
{
    auto label = View::make<ui::Label>(Rect::make(20, 100, 200, 30));
    label->setText("00:00");
    window->addSubview(label);
    auto slider = View::make<ui::Slider>(Rect::make(20, 200, 200, 30));
    window->addSubview(slider);
    ui::WindowHost host(window, {});
    host.setGLContent(content);
    controller->startAnimation();
    host.start();
    time.advance(0.5);
    // Half a second at 60 frames per second is about 30 frames; the bound leaves slack for how the
    // timers start.
    EXPECT_GT(controller->framesDrawn(), 20);
    // The GL view kept drawing while nothing changed in the views, so the first picture was reused
    // for all of those frames.
    EXPECT_EQ(controller->overlayUploads(), 1);

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The order matters: the removal takes the last subview, which is the one the entry before it
    // added. The colour set here is also checked after the loop.
    const std::vector<Change> changes = {
        {"a label's text", [&] { label->setText("00:01"); }},
        {"a view's colour", [&] { button->setBackgroundColor(Color::hex(0xBD3939)); }},
        {"a slider's value", [&] { slider->setValue(0.8); }},
        {"a view added", [&] { window->addSubview(View::make(Rect::make(0, 0, 10, 10))); }},
        {"a view removed", [&] { window->subviews().back()->removeFromSuperview(); }},
        {"a view hidden", [&] { label->setHidden(true); }},
    };
    for (const auto& change : changes) {
        const long before = controller->overlayUploads();
        change.make();
        // About 12 frames pass, so a change that kept the views marked as dirty would upload more
        // than once and fail the next check.
        time.advance(0.2);
        EXPECT_EQ(controller->overlayUploads(), before + 1) << change.what;
    }
    EXPECT_EQ(shown(50, 1010), Color::hex(0xBD3939));

    // An animation uploads a picture per frame while it runs, and the final
    // state once it ended.
    const long before = controller->overlayUploads();
    // A quarter of a second is about 15 frames, hence more than 10 uploads. At alpha 0 the button
    // is gone and the scene's red shows in its place.
    ui::ViewAnimation::animate(0.25, [&] { button->setAlpha(0); });
    time.advance(0.5);
    EXPECT_GT(controller->overlayUploads(), before + 10);
    EXPECT_EQ(shown(50, 1010), Color::rgb255(200, 0, 0));
    const long after = controller->overlayUploads();
    time.advance(0.5);
    // Once the animation is over, a further half second must not add a single upload.
    EXPECT_EQ(controller->overlayUploads(), after);

    // A switch slides its knob by the clock alone: the picture taken after
    // the slide ended shows the knob where it stopped.
    auto toggle = View::make<ui::Switch>(Rect::make(200, 300, 51, 31));
    window->addSubview(toggle);
    // Half a frame off the host's frames, so that none falls on the end.
    time.advance(0.1 + 1.0 / 120);
    // The second argument asks for the animated slide. If uploads stopped before the slide's end,
    // the knob would stay short of its final place.
    toggle->setOn(true, true);
    time.advance(0.5);
    // The reference is the same layer tree drawn directly at scale 2, without the GL scene beneath
    // it.
    const auto expected = ui::Renderer::renderImage(*window->layer(), 2);
    const auto frame = controller->readPixels();
    int differing = 0;
    // The switch's frame in pixels: 200..251 by 300..331 points, doubled.
    for (int y = 600; y < 662; ++y) {
        for (int x = 400; x < 502; ++x) {
            const auto pixel = frame.at(x, y);
            const Color drawn = expected->pixel(x, y);
            // Where the views are not fully opaque the GL scene shows through, so the reference
            // can be compared only at alpha 1. A differing pixel adds one.
            if (drawn.alpha == 1) differing += Color::rgb255(pixel.r, pixel.g, pixel.b) != drawn;
        }
    }
    EXPECT_EQ(differing, 0);
    host.stop();
}

TEST_F(WindowHostTest, WhileTheGLViewIsPausedItsLastFrameStaysUnderChangingViews)
{
    ui::WindowHost host(window, {});
    host.setGLContent(content);
    host.start();
    controller->startAnimation();
    time.advance(0.1);
    // The host keeps running from here on; only the GL scene stands still.
    controller->stopAnimation();
    const long drawn = controller->framesDrawn();
    // Would turn the background black if the scene were drawn again. Finding red 200 afterwards
    // shows that the old frame was kept while the new button colour was still composed over it.
    sceneRed = 0;
    button->setBackgroundColor(Color::hex(0x39BD5A));
    time.advance(0.5);
    EXPECT_EQ(controller->framesDrawn(), drawn);
    EXPECT_EQ(shown(400, 600), Color::rgb255(200, 0, 0));
    EXPECT_EQ(shown(50, 1010), Color::hex(0x39BD5A));
    host.stop();
}

TEST_F(WindowHostTest, ToolkitViewsTakeTheirTouchesAndTheRestGoesToTheGLView)
{
    ui::WindowHost host(window, {});
    host.setGLContent(content);
    controller->startAnimation();
    int presses = 0;
    button->addTarget([&](ui::Control&) { ++presses; }, ui::ControlEventTouchUpInside);

    // Host touches are in points, and the first argument identifies the finger across down, move
    // and up. (50, 520) lies in the button.
    host.touchDown(1, {50, 520});
    host.touchUp(1, {50, 520});
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(glTouches.empty());

    // Starts outside the button and ends over it. The view under the first contact keeps the whole
    // touch, so the button doesn't fire and the GL view gets began, moved and ended.
    host.touchDown(1, {200, 200});
    host.touchMove(1, {60, 520});
    host.touchUp(1, {60, 520});
    EXPECT_EQ(presses, 1);
    ASSERT_EQ(glTouches.size(), 3u);
    EXPECT_EQ(glTouches[0].first, glview::TouchPhase::began);
    EXPECT_EQ(glTouches[2].first, glview::TouchPhase::ended);
    // The GL view receives the position in the same points as the window, without scaling.
    EXPECT_EQ(glTouches[2].second, (Point{60, 520}));
}

}  // namespace

namespace {

TEST(WindowHostWindowedTest, OpensAnSDLWindowAtTheScreenSizeTimesScale)
{
    foundation::ScopedVirtualTime time;
    auto window = ui::View::make<ui::Window>(ui::Screen::main().bounds());
    ui::WindowHostOptions options;
    options.headless = false;
    int closes = 0;
    // The counter is captured by reference and declared before the host, so it is still alive
    // whenever the host calls this.
    options.closeRequested = [&] { ++closes; };
    ui::WindowHost host(window, options);
    ASSERT_TRUE(host.isValid()) << host.error();
    host.frame();
    EXPECT_FALSE(host.quitRequested());
    // The mouse is one finger, in window pixels over the scale.
    auto button = ui::View::make<ui::Button>(ui::Rect::make(20, 20, 100, 44));
    window->addSubview(button);
    int presses = 0;
    button->addTarget([&](ui::Control&) { ++presses; }, ui::ControlEventTouchUpInside);
    auto field = ui::View::make<ui::TextField>(ui::Rect::make(20, 100, 200, 40));
    window->addSubview(field);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        // Zeroed first, because just the fields that matter to the click are filled in.
        SDL_Event click{};
        click.type = type;
        click.button.button = SDL_BUTTON_LEFT;
        // Pixel (100, 80) over the scale of 2 is point (50, 40), inside the button at 20..120 by
        // 20..64.
        click.button.x = 100;
        click.button.y = 80;
        SDL_PushEvent(&click);
    }
    // A single frame drains the queue, so the press and the release are both handled here and
    // count as one tap.
    host.frame();
    EXPECT_EQ(presses, 1);
    // Typed text goes to the first responder, so the field must take that role before the text
    // event is handled.
    ASSERT_TRUE(field->becomeFirstResponder());
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array; the bounded copy stays within it and ends it with
    // a zero.
    SDL_strlcpy(typed.text.text, "Io", sizeof typed.text.text);
    SDL_PushEvent(&typed);
    host.frame();
    EXPECT_EQ(field->text(), "Io");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A quit event sets the flag and calls the close callback once. Ending the program is left to
    // the owner of the host.
    host.frame();
    EXPECT_TRUE(host.quitRequested());
    EXPECT_EQ(closes, 1);
}

}  // namespace

namespace {

// In a window the GL view's own window shows the composed frames and the
// host reads the input: a click on a toolkit view reaches it even when the
// GL view draws a frame first.
TEST(WindowHostWindowedTest, AWindowedGLViewShowsTheViewsAndTheHostTakesTheInput)
{
    // This test doesn't use the fixture, so it has to make the call the fixture's suite setup
    // makes.
    glview::keepDriverLoaded();
    foundation::ScopedVirtualTime time;
    auto window = ui::View::make<ui::Window>(ui::Screen::main().bounds());
    auto button = ui::View::make<ui::Button>(ui::Rect::make(20, 20, 100, 44));
    button->setBackgroundColor(Color::hex(0x3996BD));
    window->addSubview(button);
    int presses = 0;
    button->addTarget([&](ui::Control&) { ++presses; }, ui::ControlEventTouchUpInside);
    ui::WindowHostOptions hostOptions;
    hostOptions.headless = false;
    ui::WindowHost host(window, hostOptions);
    ASSERT_TRUE(host.isValid()) << host.error();
    glview::GLViewOptions options;
    options.width = 320;
    options.height = 568;
    options.scale = 2;
    options.headless = false;
    // SDL has one event queue for the whole process, and whoever polls an event removes it. With
    // polling on, the GL view's frame below could take the click before the host sees it.
    options.pollsInput = false;
    auto controller = std::make_shared<glview::GLViewController>(options);
    ASSERT_TRUE(controller->isValid()) << controller->error();
    controller->setDelegate({nullptr, [] {
                                 glClearColor(0, 1, 0, 1);
                                 glClear(GL_COLOR_BUFFER_BIT);
                             },
                             nullptr, nullptr});
    // No touch callback is given, since this test sends nothing to the GL view.
    host.setGLContent(std::make_shared<ui::GLViewContent>(controller, nullptr));
    controller->startAnimation();
    host.frame();
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event click{};
        click.type = type;
        click.button.button = SDL_BUTTON_LEFT;
        click.button.x = 100;
        click.button.y = 80;
        SDL_PushEvent(&click);
    }
    // Runs on purpose with the click still queued; the host's frame after it must find both
    // events.
    controller->frame();
    host.frame();
    EXPECT_EQ(presses, 1);
    // Pixel (400, 600) has no view over it and shows the scene's green, while (100, 80) falls on
    // the button.
    const auto frame = host.renderFrame();
    EXPECT_EQ(frame->pixel(400, 600), Color::rgb255(0, 255, 0));
    EXPECT_EQ(frame->pixel(100, 80), Color::hex(0x3996BD));
}

}  // namespace
