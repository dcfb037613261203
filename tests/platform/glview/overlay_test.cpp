/*
 * Sets cairo pictures on a view, runs frames and reads back how the picture and the scene mix. The
 * scene is a green clear whose level a test can change, and a hook lets a test add GL calls to the
 * draw. Setting a picture uploads it, running frames reuse it, and a paused view shows a new one
 * over its last scene. The view composes with GL of its own between two draws, so one test checks
 * that the scene's state comes through unchanged.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/glview/driver_pin.h"
#include "platform/glview/gl_view_controller.h"
#include "tests/platform/glview/cairo_picture.h"
#include "tests/platform/glview/small_headless_view.h"

namespace {

using glview::Pixel;
using glviewtest::Picture;

class Overlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { glview::keepDriverLoaded(); }
    void SetUp() override
    {
        view = glviewtest::makeSmallHeadlessView();
        ASSERT_TRUE(view->isValid()) << view->error();
        // The four entries are positional, and this second one is the draw callback. It clears
        // first and then runs the hook, so hook code can rely on the scene being there.
        view->setDelegate({nullptr, [this] {
                               glClearColor(0, sceneGreen, 0, 1);
                               glClear(GL_COLOR_BUFFER_BIT);
                               if (inDraw) inDraw();
                           },
                           nullptr, nullptr});
    }
    // Red opaque in the top-left quarter, half-transparent blue over the
    // bottom-right quarter, transparent elsewhere.
    static Picture chrome()
    {
        Picture picture(64, 48);
        picture.fill(0, 0, 32, 24, 255, 255, 0, 0);
        // Cairo's colours are premultiplied: half-transparent full blue is alpha 128 with blue
        // 128, not 255.
        picture.fill(32, 24, 64, 48, 128, 0, 0, 128);
        return picture;
    }

    foundation::ScopedVirtualTime time;
    std::unique_ptr<glview::GLViewController> view;
    float sceneGreen = 1;
    // Runs inside each scene draw when set. It may hold references to a test's locals, so no frame
    // may run after those are gone.
    std::function<void()> inDraw;
};

TEST_F(Overlay, IsComposedOverEveryFrameTheRightWayUpAndBlendedByItsAlpha)
{
    const Picture picture = chrome();
    view->setOverlay(picture.bytes(), picture.width, picture.height, picture.width * 4);
    view->startAnimation();
    view->frame();
    const auto frame = view->readPixels();
    // Where the picture is transparent the scene shows.
    EXPECT_EQ(frame.at(60, 2), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(frame.at(2, 44), (Pixel{0, 255, 0, 255}));
    // Opaque picture pixels cover it, top rows at the top, cairo's byte order.
    EXPECT_EQ(frame.at(2, 2), (Pixel{255, 0, 0, 255}));
    // Premultiplied half-transparent blue over green: blue 128, green halved.
    const Pixel blended = frame.at(60, 44);
    // Source plus scene times (1 - 128/255): green is 255 × 127/255 = 127 and blue is 128 + 0. The
    // margin of 1 allows for rounding.
    EXPECT_EQ(blended.r, 0);
    EXPECT_NEAR(blended.g, 127, 1);
    EXPECT_NEAR(blended.b, 128, 1);

    sceneGreen = 0.5f;
    view->frame();
    // 0.5 × 255 is 127.5, stored as 128.
    EXPECT_EQ(view->readPixels().at(60, 2).g, 128) << "the next scene shows under the same picture";
    EXPECT_EQ(view->readPixels().at(2, 2), (Pixel{255, 0, 0, 255}));
}

TEST_F(Overlay, UploadsOnlyWhenGivenANewPicture)
{
    view->startAnimation();
    view->frame();
    // Frames without a picture upload nothing.
    EXPECT_EQ(view->overlayUploads(), 0);
    Picture picture = chrome();
    view->setOverlay(picture.bytes(), picture.width, picture.height, picture.width * 4);
    time.advance(0.5);
    // Half a second at 60 frames is about 30 draws; more than 20 shows that many frames shared the
    // single upload below.
    EXPECT_GT(view->framesDrawn(), 20);
    EXPECT_EQ(view->overlayUploads(), 1);
    picture.fill(0, 0, 32, 24, 255, 0, 0, 255);
    view->setOverlay(picture.bytes(), picture.width, picture.height, picture.width * 4);
    // The count rises as soon as the picture is set, before the next frame runs.
    EXPECT_EQ(view->overlayUploads(), 2);
    view->frame();
    EXPECT_EQ(view->readPixels().at(2, 2), (Pixel{0, 0, 255, 255}));
}

TEST_F(Overlay, APausedViewComposesItsLastSceneWithANewPictureAtOnce)
{
    Picture picture = chrome();
    view->setOverlay(picture.bytes(), picture.width, picture.height, picture.width * 4);
    view->startAnimation();
    view->frame();
    view->stopAnimation();
    const long drawn = view->framesDrawn();
    // Clears the red corner to transparent and puts white in the top right, so both a removed and
    // an added part are tested.
    picture.fill(0, 0, 32, 24, 0, 0, 0, 0);
    picture.fill(32, 0, 64, 24, 255, 255, 255, 255);
    view->setOverlay(picture.bytes(), picture.width, picture.height, picture.width * 4);
    time.advance(0.2);
    // The picture is new on screen, yet the count stands still: the scene was not drawn again, its
    // kept copy was composed.
    EXPECT_EQ(view->framesDrawn(), drawn);
    const auto frame = view->readPixels();
    EXPECT_EQ(frame.at(2, 2), (Pixel{0, 255, 0, 255})) << "the old picture is gone, the scene is under it";
    EXPECT_EQ(frame.at(60, 2), (Pixel{255, 255, 255, 255}));
}

TEST_F(Overlay, APictureWithPaddedRowsIsReadByItsStride)
{
    // 64 pixels a row, 16 more of padding (green) that must never show.
    Picture padded(80, 48);
    padded.fill(0, 0, 64, 24, 255, 255, 0, 0);
    padded.fill(0, 24, 64, 48, 255, 0, 0, 255);
    padded.fill(64, 0, 80, 48, 255, 0, 255, 0);
    // Width is 64 pixels but the stride is 80 × 4 = 320 bytes. Taking the width for the stride
    // would shift each row after the first and let green in.
    view->setOverlay(padded.bytes(), 64, 48, 80 * 4);
    view->startAnimation();
    view->frame();
    const auto frame = view->readPixels();
    // Steps of 3 reach column 63, the last one before the padding, and rows on both sides of the
    // colour change at 24.
    for (int y = 0; y < 48; y += 3) {
        for (int x = 0; x < 64; x += 3) {
            EXPECT_EQ(frame.at(x, y), y < 24 ? (Pixel{255, 0, 0, 255}) : (Pixel{0, 0, 255, 255})) << x << "," << y;
        }
    }
}

TEST_F(Overlay, ComposingLeavesTheSceneItsGLStateAsItSetIt)
{
    const Picture picture = chrome();
    view->setOverlay(picture.bytes(), picture.width, picture.height, picture.width * 4);
    GLuint texture = 0;
    // The -1 values are never valid answers here, so a query that did not run shows up as a
    // mismatch.
    GLint program = -1, bound = -1, blendSource = -1, blendDestination = -1;
    GLboolean blending = GL_FALSE;
    // The framework's vertices come from its own memory, one attribute on.
    static const float kVertices[] = {0, 0, 1, 0, 0, 1};
    GLint arrayBuffer = -1, secondEnabled = -1;
    void* firstPointer = nullptr;
    int draws = 0;
    inDraw = [&] {
        // The first draw sets the state and returns. The view then composes the picture, and the
        // second draw reads what is left, so state the compositor did not put back would show
        // here.
        if (draws++ == 0) {
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glUseProgram(0);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            // With buffer 0 bound, the pointer is an address in the program's memory. The array is
            // static, so the address stays valid across both frames.
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kVertices);
            glEnableVertexAttribArray(0);
            // Attribute 1 is off for the scene, so a compositor that turned it on must turn it off
            // again.
            glDisableVertexAttribArray(1);
            return;
        }
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &secondEnabled);
        glGetVertexAttribPointerv(0, GL_VERTEX_ATTRIB_ARRAY_POINTER, &firstPointer);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSource);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDestination);
        blending = glIsEnabled(GL_BLEND);
    };
    view->startAnimation();
    view->frame();
    // Two frames are needed: one to set the state, one to read it after composing.
    view->frame();
    EXPECT_EQ(bound, GLint(texture));
    EXPECT_EQ(program, 0);
    EXPECT_EQ(blendSource, GL_SRC_ALPHA);
    EXPECT_EQ(blendDestination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(blending, GL_TRUE);
    EXPECT_EQ(arrayBuffer, 0);
    EXPECT_EQ(secondEnabled, GL_FALSE);
    // The very same address must come back, not an offset into a buffer used for composing.
    EXPECT_EQ(firstPointer, static_cast<const void*>(kVertices));
    glDeleteTextures(1, &texture);
}

}  // namespace
