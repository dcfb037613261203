/*
 * These tests check that a scene is drawn and presented only when something visible has changed.
 * The fixture runs the view controller headless under virtual time, and each test advances that
 * clock and compares the presented frame count before and after. Updates must go on during the
 * still periods, so the window's own frame count is checked apart from the presented one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "lmcode/source/frame_buffer.h"
#include "lmcode/source/gl_state.h"
#include "lmcode/source/lumora_code_view_controller.h"
#include "lmcode/source/rect_shape.h"
#include "lmcode/source/text_box.h"
#include "lmcode/source/window.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "tests/lmcode/source/draw_fixture.h"
#include "tests/lmcode/source/test_platform.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// The controller over a headless view with a scene of a square and a text:
// frames that would draw what the last one drew are neither drawn nor
// presented (the view's framesDrawn counts presented frames).
class StillLmcodeScene : public ::testing::Test {
public:
    void SetUp() override
    {
        lmtest::glView();
        lm::OpenGLState::get();
        glview::GLViewOptions options;
        options.width = 1024;
        options.height = 768;
        options.headless = true;
        controller = std::make_unique<lumoraCodeViewController>(options);
        // The fixture owns the root, while the factory hands out a bare pointer. It also fills
        // square and caption, so it must have run by the end of SetUp, because the tests use both
        // without a check.
        platform = std::make_unique<lmtest::TestPlatform>(controller->appWindow(), [this](std::uint32_t) {
            root = std::make_unique<lm::Object>("root");
            square = root->addChild(new lm::RectShape(40, 40, 0));
            square->position = lm::Point(100, 100);
            caption = root->addChild(new lm::TextBox(300));
            caption->setText("Tonight at nine");
            return root.get();
        });
        controller->viewWillAppear();
        // This is twelve frames at 60 per second, enough for the first drawing to be over before a
        // test takes its starting count.
        time.advance(0.2);
    }
    // The order matters: the platform holds the controller's window and goes first, and the root
    // goes last because the others were only lent a pointer to it.
    void TearDown() override
    {
        controller->viewWillDisappear();
        platform.reset();
        controller.reset();
        root.reset();
        lmtest::glView();
    }
    long presented() { return controller->getContext().framesDrawn(); }

    // Members are built in this order and destroyed in reverse, so virtual time is in force before
    // the controller exists and until after it is gone.
    foundation::ScopedVirtualTime time;
    std::unique_ptr<lumoraCodeViewController> controller;
    std::unique_ptr<lmtest::TestPlatform> platform;
    std::unique_ptr<lm::Object> root;
    lm::RectShape* square = nullptr;
    lm::TextBox* caption = nullptr;
};

TEST_F(StillLmcodeScene, SwapsNoBufferWhileNothingChangesButKeepsTheFrameLoop)
{
    const long before = presented();
    const int frames = controller->appWindow()->getFrameCount();
    time.advance(2);
    EXPECT_EQ(presented(), before);
    // Two seconds make 120 frames. The limit of 110 leaves some slack for rounding at the ends.
    EXPECT_GE(controller->appWindow()->getFrameCount() - frames, 110) << "updates go on every frame";
}

TEST_F(StillLmcodeScene, SwapsOneBufferAfterEachChange)
{
    struct Change {
        const char* name;
        std::function<void(StillLmcodeScene&)> make;
    };
    const Change changes[] = {
        {"a node moves", [](StillLmcodeScene& s) { s.square->position.x += 1; }},
        {"a colour changes", [](StillLmcodeScene& s) { s.square->fillColor = lm::Color(0.9f, 0.2f, 0.1f, 1); }},
        {"a node hides", [](StillLmcodeScene& s) { s.square->visible = false; }},
        {"a text changes", [](StillLmcodeScene& s) { s.caption->setText("Tonight at ten"); }},
        {"a node is added", [](StillLmcodeScene& s) { s.root->addChild(new lm::RectShape(10, 10, 0)); }},
    };
    // The changes pile up on one scene, so a count is taken anew before each of them. One frame
    // later exactly one more buffer must have been presented, and half a second later still only
    // that one.
    for (const auto& change : changes) {
        const long before = presented();
        change.make(*this);
        time.advance(kFrame);
        EXPECT_EQ(presented(), before + 1) << change.name;
        time.advance(0.5);
        EXPECT_EQ(presented(), before + 1) << change.name << ", then still";
    }
}

TEST_F(StillLmcodeScene, ARunningTweenDrawsEveryFrameUntilItStops)
{
    square->positionTween.reset();
    square->positionTween.startValue = square->position;
    square->positionTween.endValue = lm::Point(400, 100);
    square->positionTween.setDuration(0.5f);
    square->positionTween.start();
    const long before = presented();
    time.advance(0.25);
    // A quarter of a second is 15 frames, of which one may be lost at the edge. The tween lasts
    // 0.5 seconds, so it is still halfway through here.
    EXPECT_GE(presented() - before, 14);
    ASSERT_TRUE(square->positionTween.isRunning());
    square->positionTween.stop(true);
    time.advance(kFrame);
    // One frame is let through after the stop, since the final position may still need drawing.
    // Counting from here leaves only frames that would repeat it.
    const long ended = presented();
    time.advance(0.5);
    EXPECT_EQ(presented(), ended);
}

TEST_F(StillLmcodeScene, AModifierThatCannotTellDrawsEveryFrame)
{
    lm::FBO buffer(64, 64);
    square->addModifier(&buffer);
    const long before = presented();
    time.advance(0.25);
    // Nothing in the scene changes, yet most of the 15 frames must be presented, because the
    // attached buffer forces drawing.
    EXPECT_GE(presented() - before, 10);
    // The buffer is a local variable, so it has to be detached before it goes out of scope, or the
    // square would keep a pointer to a dead object.
    square->removeModifier(&buffer, false);
}

}  // namespace
