/*
 * Drives a window through touches, frames and resizing, and checks what it queues, delivers,
 * counts and draws. Most tests use the drawing fixture's window: a touch call only adds to the
 * event queue, and the next frame() works the queue off, so the tests choose when to look at
 * either side of that step. The last test leaves the fixture aside and lets a controller produce
 * frames from a timer under virtual time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "lmcode/source/event.h"
#include "lmcode/source/event_center.h"
#include "lmcode/source/gl_state.h"
#include "lmcode/source/lumora_code_view_controller.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/window.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "tests/lmcode/source/draw_fixture.h"

namespace {

class FrameworkWindow : public lmtest::DrawTest {};

TEST_F(FrameworkWindow, TouchSlotsAreReusedOnceTheirTouchEnded)
{
    // A touch is recognised by the address passed in, so these variables matter for their
    // addresses and not for their values.
    int first = 0, second = 0, third = 0;
    window->touchBegin(1, 1, &first, 1);
    window->touchBegin(2, 2, &second, 1);
    window->touchEnd(1, 1, &first, 1);
    window->touchBegin(3, 3, &third, 1);
    // A reference to the live queue, so later size checks see new events. No frame runs in this
    // test, which is why events pile up and can be indexed from the first touch on.
    const auto& queue = window->getEventQueue();
    ASSERT_EQ(queue.size(), 4u);
    EXPECT_EQ(queue[0].type, lm::LM_TOUCH_BEGAN_EVERYWHERE_EVENT);
    EXPECT_EQ(queue[1].touchID, 1);
    EXPECT_EQ(queue[2].type, lm::LM_TOUCH_ENDED_EVERYWHERE_EVENT);
    EXPECT_EQ(queue[3].touchID, 0) << "the third touch takes the first one's slot";
    EXPECT_EQ(queue[3].touchHandle, &third);
    EXPECT_FLOAT_EQ(queue[3].globalPosition.x, 3.0f);

    int unknown = 0;
    window->touchEnd(5, 5, &unknown, 1);
    window->touchMove(5, 5, &unknown, 1);
    window->touchCancel(5, 5, &unknown, 1);
    EXPECT_EQ(queue.size(), 4u) << "touches never begun queue nothing";
    // The second touch still owns slot 1 although slot 0 was freed and taken again in between;
    // slots do not shift when another touch ends.
    window->touchCancel(2, 2, &second, 1);
    EXPECT_EQ(queue.back().type, lm::LM_TOUCH_CANCELLED_EVENT);
    EXPECT_EQ(queue.back().touchID, 1);
}

TEST_F(FrameworkWindow, EventsWithoutAWindowHandleAreDropped)
{
    auto* button = add(new lm::RectShape(50, 50, 0));
    int handled = 0;
    struct Sink : lm::Object {
        int* count;
        explicit Sink(int* c) : count(c) {}
        void eventHandler(lm::Event&) override { ++*count; }
    };
    auto* sink = add(new Sink(&handled));
    button->addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT, sink);
    frame();
    int finger = 0;
    window->touchBegin(10, 10, &finger, 1);
    // The frame empties the queue without calling the sink, so the event is lost and not held back
    // until a handle is set.
    frame();
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(window->getEventQueue().empty());

    int windowHandle = 0;
    window->setWindowHandle(&windowHandle);
    // The same finger address still holds its slot from the first touch, so it is ended before it
    // begins again. The sink is registered for the began event alone; a count of 1 therefore means
    // the new touch arrived and the dropped one was not delivered late.
    window->touchEnd(10, 10, &finger, 1);
    window->touchBegin(10, 10, &finger, 1);
    frame();
    EXPECT_EQ(handled, 1);
}

TEST_F(FrameworkWindow, FramerateCountsTheFramesOfTheLastWholeSecond)
{
    frame();
    // No whole second has passed after one frame, so the rate is still 0. The 70 frames that
    // follow carry time past a second, and the bounds allow one frame either side of 60.
    EXPECT_FLOAT_EQ(window->getFramerate(), 0.0f);
    for (int i = 0; i < 70; ++i) {
        frame();
    }
    EXPECT_GE(window->getFramerate(), 59.0f);
    EXPECT_LE(window->getFramerate(), 61.0f);
    EXPECT_FLOAT_EQ(lm::getWindowFramerate(), window->getFramerate());
}

TEST_F(FrameworkWindow, DrawOrderStartsAtZeroEachFrame)
{
    auto* a = add(new lm::RectShape(10, 10, 0));
    auto* hidden = add(new lm::RectShape(10, 10, 0));
    hidden->addEvent(lm::LM_TOUCH_BEGAN_INSIDE_EVENT);
    frame();
    EXPECT_EQ(root()->getDrawOrder(), 0);
    EXPECT_EQ(a->getDrawOrder(), 1);
    EXPECT_EQ(hidden->getDrawOrder(), 2);
    hidden->visible = false;
    frame();
    // An undrawn object gets -1 in place of the 2 left from the previous frame, even though it is
    // still registered for touches.
    EXPECT_EQ(hidden->getDrawOrder(), -1) << "registered but not drawn";
}

TEST_F(FrameworkWindow, ResizeSetsFrameAndViewport)
{
    frame();
    window->resize(200, 100);
    EXPECT_FLOAT_EQ(window->getWidth(), 200);
    EXPECT_FLOAT_EQ(lm::getWindowHeight(), 100);
    EXPECT_FLOAT_EQ(lm::OpenGLState::get().getViewport().width, 200);
}

// The controller over a real headless view: frames come from the main run
// loop's timer, the window becomes 1024 × 768 before its first draw, and
// touches from the view reach the window in whole points.
TEST(ViewController, DrivesTheWindowFromTheRunLoop)
{
    lmtest::glView();
    // Called before the controller makes its own context, since the drawing state has to belong to
    // the shared test context.
    lm::OpenGLState::get();
    foundation::ScopedVirtualTime time;
    int roots = 0;
    // Owns the object whose raw pointer the callback returns. Being declared before the controller
    // and the platform, it is destroyed after both.
    std::unique_ptr<lm::Object> root;
    glview::GLViewOptions options;
    options.width = 768;
    options.height = 64;
    options.headless = true;
    // The framework's drawing state lives in the shared test context, so the
    // controller's own context only runs the frame loop here.
    lumoraCodeViewController controller(options);
    lm::Window* window = controller.appWindow();
    EXPECT_FLOAT_EQ(window->getWidth(), 768);
    lmtest::TestPlatform platform(window, [&](std::uint32_t) {
        ++roots;
        root = std::make_unique<lm::Object>("root");
        return root.get();
    });
    EXPECT_EQ(controller.supportedInterfaceOrientations(), 24);
    controller.viewWillAppear();
    EXPECT_FALSE(controller.isPaused());
    time.advance(0.1);
    // Several frames have run by now, yet the callback that builds the root was called just once.
    EXPECT_EQ(roots, 1);
    EXPECT_FLOAT_EQ(window->getWidth(), 1024);
    EXPECT_FLOAT_EQ(window->getHeight(), 768);
    EXPECT_GT(window->getFrameCount(), 4);
    controller.viewWillDisappear();
    const int frames = window->getFrameCount();
    time.advance(0.1);
    // Time moves on by the same amount as before, so an unchanged count means that disappearing
    // stopped the frame timer.
    EXPECT_EQ(window->getFrameCount(), frames);
    lmtest::glView();
}

}  // namespace
