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
#include "platform/ui/screen.h"
#include "platform/ui/text_field.h"
#include "platform/ui/window_host.h"

namespace {

using ui::Color;
using ui::Point;
using ui::Rect;
using ui::View;

// A GL view stand-in: a solid frame, and a log of the touches it got.
class SolidContent : public ui::GLContentProvider {
public:
    ui::GLFrame currentFrame() override
    {
        ui::GLFrame frame{16, 16, {}};
        for (int i = 0; i < 16 * 16; ++i) frame.rgba.insert(frame.rgba.end(), {200, 0, 0, 255});
        return frame;
    }
    void touches(ui::TouchPhase phase, const std::vector<std::pair<int, Point>>& changes) override
    {
        for (const auto& change : changes) log.push_back({phase, change.second});
    }
    std::vector<std::pair<ui::TouchPhase, Point>> log;
};

class WindowHostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { glview::keepDriverLoaded(); }
    foundation::ScopedVirtualTime time;
    std::shared_ptr<ui::Window> window = View::make<ui::Window>(ui::Screen::main().bounds());
    std::shared_ptr<ui::Button> button = View::make<ui::Button>(Rect::make(20, 500, 100, 44));
    void SetUp() override
    {
        button->setBackgroundColor(Color::hex(0x3996BD));
        window->addSubview(button);
    }
};

TEST_F(WindowHostTest, ToolkitViewsAreCompositedOverTheGLFrameAndTakeTheirTouches)
{
    ui::WindowHost host(window, {});
    auto content = std::make_shared<SolidContent>();
    host.setGLContent(content);
    int presses = 0;
    button->addTarget([&](ui::Control&) { ++presses; }, ui::ControlEventTouchUpInside);

    auto frame = host.renderFrame();
    EXPECT_EQ(frame->pixelWidth(), 640);
    EXPECT_EQ(frame->pixel(100, 100), Color::rgb255(200, 0, 0));
    EXPECT_EQ(frame->pixel(50, 1010), Color::hex(0x3996BD));

    host.touchDown(1, {50, 520});
    host.touchUp(1, {50, 520});
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(content->log.empty());

    host.touchDown(1, {200, 200});
    host.touchMove(1, {60, 520});
    host.touchUp(1, {60, 520});
    EXPECT_EQ(presses, 1);
    ASSERT_EQ(content->log.size(), 3u);
    EXPECT_EQ(content->log[0].first, ui::TouchPhase::Began);
    EXPECT_EQ(content->log[2].first, ui::TouchPhase::Ended);
    EXPECT_EQ(content->log[2].second, (Point{60, 520}));
}

TEST_F(WindowHostTest, AGLViewControllerShowsUnderTheViewsAndItsLastFrameStaysWhilePaused)
{
    glview::GLViewOptions options;
    options.width = 320;
    options.height = 568;
    options.headless = true;
    auto controller = std::make_shared<glview::GLViewController>(options);
    ASSERT_TRUE(controller->isValid()) << controller->error();
    int glTouches = 0;
    controller->setDelegate({nullptr, [] {
                                 glClearColor(0, 0, 1, 1);
                                 glClear(GL_COLOR_BUFFER_BIT);
                             },
                             nullptr, nullptr});
    auto content = std::make_shared<ui::GLViewContent>(
        controller, [&](glview::TouchPhase, const std::vector<glview::Touch>& touches) { glTouches += int(touches.size()); });
    ui::WindowHost host(window, {});
    host.setGLContent(content);
    host.start();
    controller->startAnimation();
    time.advance(0.1);
    EXPECT_GT(controller->framesDrawn(), 0);
    controller->stopAnimation();
    const long drawn = controller->framesDrawn();
    int hostFrames = 0;
    auto counter = foundation::Timer::scheduled(1.0 / 60, true, [&](foundation::Timer&) { ++hostFrames; });
    time.advance(0.5);
    counter->invalidate();
    EXPECT_EQ(controller->framesDrawn(), drawn);
    EXPECT_GT(hostFrames, 20);

    auto frame = host.renderFrame();
    EXPECT_EQ(frame->pixel(300, 300), Color::rgba(0, 0, 1));
    EXPECT_EQ(frame->pixel(50, 1010), Color::hex(0x3996BD));
    const auto file = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots" / "gl-under-views.png";
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(host.screenshot(file));
    host.touchDown(2, {300, 100});
    host.touchUp(2, {300, 100});
    EXPECT_EQ(glTouches, 2);
    host.stop();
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
        SDL_Event click{};
        click.type = type;
        click.button.button = SDL_BUTTON_LEFT;
        click.button.x = 100;
        click.button.y = 80;
        SDL_PushEvent(&click);
    }
    host.frame();
    EXPECT_EQ(presses, 1);
    ASSERT_TRUE(field->becomeFirstResponder());
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, "Io", sizeof typed.text.text);
    SDL_PushEvent(&typed);
    host.frame();
    EXPECT_EQ(field->text(), "Io");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    host.frame();
    EXPECT_TRUE(host.quitRequested());
    EXPECT_EQ(closes, 1);
}

}  // namespace
