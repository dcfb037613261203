/*
 * Draws plain green or black scenes, lays cairo pictures over them through the compositor and
 * reads the pixels back to see which of the two shows where. A running scene goes into one
 * compose, while a kept scene can be composed again under a new picture. The tests share a 64 × 48
 * view, whose context must be current before the compositor is made. A scene is opened and closed
 * around its clear, and composing follows the close.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/glview/compositor.h"
#include "platform/glview/driver_pin.h"
#include "platform/glview/gl_view_controller.h"
#include "tests/platform/glview/small_headless_view.h"

namespace {

using glview::Pixel;

// The compositor over a headless view: scenes drawn straight into frame
// buffer 0, or kept in the compositor's own buffer.
class CompositorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { glview::keepDriverLoaded(); }
    void SetUp() override
    {
        view = glviewtest::makeSmallHeadlessView();
        ASSERT_TRUE(view->isValid()) << view->error();
        ASSERT_TRUE(view->makeCurrent());
        compositor = std::make_unique<glview::Compositor>();
    }
    void TearDown() override
    {
        // GL objects can be deleted only through a current context, so the compositor goes before
        // the view does. The null check covers a setup that never got a view.
        if (view && view->makeCurrent()) compositor.reset();
    }
    static void clearTo(float green)
    {
        glClearColor(0, green, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void scene(float green)
    {
        compositor->beginScene(64, 48);
        clearTo(green);
        compositor->endScene();
    }
    void keptScene(float green)
    {
        // A failed assertion returns from this helper alone: the clear and endScene are skipped,
        // but the calling test runs on.
        ASSERT_TRUE(compositor->beginKeptScene(64, 48));
        clearTo(green);
        compositor->endScene();
    }
    // Opaque `word` (cairo's ARGB) over rows [y0, y1), columns [x0, x1).
    void picture(int x0, int y0, int x1, int y1, std::uint32_t word)
    {
        std::vector<std::uint32_t> words(64 * 48, 0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) words[std::size_t(y) * 64 + x] = word;
        compositor->setOverlay(reinterpret_cast<const std::uint8_t*>(words.data()), 64, 48, 64 * 4);
    }

    std::unique_ptr<glview::GLViewController> view;
    std::unique_ptr<glview::Compositor> compositor;
};

TEST_F(CompositorTest, ComposesEachSceneUnderThePictureAndAKeptSceneAgainUnderANewOne)
{
    picture(0, 0, 32, 24, 0xFFFF0000);
    scene(1);
    EXPECT_FALSE(compositor->hasScene());
    compositor->compose(64, 48);
    auto frame = view->readPixels();
    // Column 2 lies inside the 32 × 24 red corner, column 40 to the right of it, where the picture
    // is transparent.
    EXPECT_EQ(frame.at(2, 2), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(frame.at(40, 2), (Pixel{0, 255, 0, 255}));

    // A kept scene: the old picture leaves the scene it covered, the new one
    // covers its own place.
    keptScene(1);
    EXPECT_TRUE(compositor->hasScene());
    picture(32, 24, 64, 48, 0xFF0000FF);
    compositor->compose(64, 48);
    frame = view->readPixels();
    EXPECT_EQ(frame.at(2, 2), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(frame.at(60, 44), (Pixel{0, 0, 255, 255}));
    compositor->compose(64, 48);
    EXPECT_EQ(view->readPixels().at(2, 2), (Pixel{0, 255, 0, 255})) << "composing twice changes nothing";

    // A running frame's scene lets the kept one go and shows under the picture.
    scene(0);
    EXPECT_FALSE(compositor->hasScene());
    compositor->compose(64, 48);
    frame = view->readPixels();
    EXPECT_EQ(frame.at(2, 2), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(frame.at(60, 44), (Pixel{0, 0, 255, 255}));

    compositor->clearOverlay();
    scene(0);
    compositor->compose(64, 48);
    EXPECT_EQ(view->readPixels().at(60, 44), (Pixel{0, 0, 0, 255})) << "a cleared picture leaves the scene";
}

TEST_F(CompositorTest, UploadsOnlyTheRowsThatChanged)
{
    picture(0, 0, 32, 24, 0xFFFF0000);
    // A first picture counts in full: 48 rows, though colour fills just 24 of them.
    EXPECT_EQ(compositor->overlayRowsUploaded(), 48);
    picture(0, 0, 32, 24, 0xFFFF0000);
    EXPECT_EQ(compositor->overlayRowsUploaded(), 48) << "the same picture again";
    picture(0, 0, 32, 26, 0xFFFF0000);
    // Growing the box from 24 to 26 rows changes rows 24 and 25, so the total goes from 48 to 50.
    EXPECT_EQ(compositor->overlayRowsUploaded(), 50);
    scene(1);
    compositor->compose(64, 48);
    EXPECT_EQ(view->readPixels().at(2, 25), (Pixel{255, 0, 0, 255}));
    // One for each picture set, the unchanged second one included, although that one added no
    // rows.
    EXPECT_EQ(compositor->overlayUploads(), 3);
}

}  // namespace
