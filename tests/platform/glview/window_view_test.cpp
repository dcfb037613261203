/*
 * Feeds synthetic mouse events through SDL's event queue to a view with headless off, and checks
 * the touches and the picture that its delegate callbacks collect. The events wait in the queue
 * until virtual time is advanced, so each advance is the moment when the view may draw and
 * deliver. The first half does this before the animation is started, the second half after it.
 */
#include <SDL.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/glview/driver_pin.h"
#include "platform/glview/gl_view_controller.h"

namespace {

// SDL's window back-end, run on its offscreen video driver (the test
// environment sets SDL_VIDEODRIVER=offscreen), with mouse input pushed into
// its event queue.
class WindowView : public ::testing::Test {
protected:
    static void SetUpTestSuite() { glview::keepDriverLoaded(); }
    foundation::ScopedVirtualTime time_;
};

void pushMouseButton(Uint32 type, int x, int y)
{
    // SDL_Event is a union, so zeroing it first leaves no stray values in the button fields that
    // are not set here.
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

TEST_F(WindowView, DrawsAndTurnsTheMouseIntoTouchesWhileRunning)
{
    glview::GLViewOptions options;
    options.width = 80;
    options.height = 60;
    options.headless = false;
    glview::GLViewController view(options);
    if (!view.isValid()) {
        GTEST_SKIP() << "no SDL video: " << view.error();
    }
    std::vector<glview::TouchPhase> phases;
    std::vector<float> xs;
    glview::PixelImage drawn;
    view.setDelegate({.draw =
                          [&] {
                              glClearColor(0, 1, 0, 1);
                              glClear(GL_COLOR_BUFFER_BIT);
                              // Read back inside the draw callback, since a window's back buffer
                              // is undefined once the frame has been presented.
                              drawn = view.readPixels();
                          },
                      .touches =
                          [&](glview::TouchPhase phase, const std::vector<glview::Touch>& touches) {
                              phases.push_back(phase);
                              xs.push_back(touches.at(0).x);
                          }});

    // Were this pair kept until the start, phases would later hold four entries instead of two.
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
    pushMouseButton(SDL_MOUSEBUTTONUP, 5, 5);
    view.stopAnimation();
    time_.advance(0.05);
    EXPECT_TRUE(phases.empty()) << "touches are dropped while paused";
    EXPECT_EQ(view.framesDrawn(), 0);

    view.startAnimation();
    // The two x values differ, so xs shows that each touch carries its own event's position.
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    pushMouseButton(SDL_MOUSEBUTTONUP, 12, 20);
    time_.advance(0.05);
    ASSERT_GT(view.framesDrawn(), 0);
    EXPECT_EQ(drawn.at(40, 30), (glview::Pixel{0, 255, 0, 255}));
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_EQ(phases[0], glview::TouchPhase::began);
    EXPECT_EQ(phases[1], glview::TouchPhase::ended);
    EXPECT_FLOAT_EQ(xs[0], 10.0f);
    EXPECT_FLOAT_EQ(xs[1], 12.0f);
}

}  // namespace
