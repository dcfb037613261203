/*
 * Runs a view whose scene reports whether it changed, and checks that still frames are skipped
 * while updates go on. Each timer tick calls update; the draw follows if the scene has changed, a
 * different overlay was set or a screenshot was asked for. Setup runs the first frames, so each
 * test starts from a still scene and compares counters with values taken at its start.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/glview/driver_pin.h"
#include "platform/glview/gl_view_controller.h"
#include "tests/platform/glview/small_headless_view.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// A running view whose scene is a grey level; the scene says it changed
// only when the level was set since the last draw.
class StillScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() { glview::keepDriverLoaded(); }
    void SetUp() override
    {
        view = glviewtest::makeSmallHeadlessView();
        ASSERT_TRUE(view->isValid()) << view->error();
        glview::GLViewDelegate delegate;
        delegate.update = [this] { ++updates; };
        delegate.draw = [this] {
            ++draws;
            // Clearing the flag in the draw makes the scene still again; otherwise each tick would
            // draw.
            changed = false;
            glClearColor(level, level, level, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        };
        delegate.needsDraw = [this] { return changed; };
        view->setDelegate(delegate);
        view->startAnimation();
        // About six ticks pass: the first draw uses up the initial changed flag, and the scene is
        // still when a test begins.
        time.advance(0.1);
    }
    void setLevel(float value)
    {
        level = value;
        changed = true;
    }
    int shownRed() { return view->readPixels().at(10, 10).r; }

    foundation::ScopedVirtualTime time;
    std::unique_ptr<glview::GLViewController> view;
    float level = 0.2f;
    bool changed = true;
    int updates = 0;
    int draws = 0;
};

TEST_F(StillScene, DrawsAndPresentsNothingWhileItStaysStillButKeepsUpdating)
{
    const long presented = view->framesDrawn();
    const int drawn = draws;
    const int updated = updates;
    const long skipped = view->framesSkipped();
    time.advance(2);
    EXPECT_EQ(view->framesDrawn(), presented);
    // While nothing is drawn, each update belongs to a skipped frame, so both counts grow by the
    // same number.
    EXPECT_EQ(view->framesSkipped() - skipped, updates - updated);
    EXPECT_EQ(draws, drawn);
    // Two seconds at 60 a second is about 120 updates; 110 leaves some room.
    EXPECT_GE(updates - updated, 110) << "the per-frame updates go on at 60 a second";
    // The last drawn level stays readable: 0.2 × 255 = 51.
    EXPECT_EQ(shownRed(), 51);
}

TEST_F(StillScene, AChangeDrawsExactlyOneFrame)
{
    const long presented = view->framesDrawn();
    setLevel(0.6f);
    time.advance(kFrame);
    EXPECT_EQ(view->framesDrawn(), presented + 1);
    // 0.6 × 255 = 153, so the one frame drawn shows the new level.
    EXPECT_EQ(shownRed(), 153);
    time.advance(1);
    // A further second, about 60 ticks, adds no frame because the draw cleared the flag.
    EXPECT_EQ(view->framesDrawn(), presented + 1);
}

TEST_F(StillScene, ANewOverlayOrAScreenshotDrawsAFrame)
{
    std::vector<std::uint32_t> picture(64 * 48, 0);
    // One opaque green pixel is enough to make the picture differ from none.
    picture[0] = 0xFF00FF00u;
    const long presented = view->framesDrawn();
    view->setOverlay(reinterpret_cast<const std::uint8_t*>(picture.data()), 64, 48, 64 * 4);
    time.advance(kFrame);
    EXPECT_EQ(view->framesDrawn(), presented + 1);
    // Same contents as before, so three more ticks pass without a draw.
    view->setOverlay(reinterpret_cast<const std::uint8_t*>(picture.data()), 64, 48, 64 * 4);
    time.advance(kFrame * 3);
    EXPECT_EQ(view->framesDrawn(), presented + 1) << "the same picture again changes nothing";
    const auto file = testing::TempDir() + "still-scene.png";
    bool written = false;
    view->requestScreenshot(file, [&](bool ok) { written = ok; });
    time.advance(kFrame);
    EXPECT_TRUE(written);
    // The overlay brought one frame and the screenshot one more, though the scene itself never
    // changed.
    EXPECT_EQ(view->framesDrawn(), presented + 2);
}

}  // namespace
