/*
 * Runs a view without a window and checks its GL drawable, frame timer, screenshots and texture
 * uploads from a second thread. Each test builds its own view from shared options, and virtual
 * time stands in for waiting: advancing the clock runs the frames that fall due, with update
 * before draw. Pixels are checked by reading the drawable or a framebuffer back, or by loading the
 * written PNG. GL calls made directly by a test need makeCurrent first, while a draw delegate is
 * called with the context ready.
 */
#include <EGL/egl.h>
#include <FreeImage.h>
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/glview/driver_pin.h"
#include "platform/glview/gl_view_controller.h"

namespace {

class HeadlessView : public ::testing::Test {
protected:
    static void SetUpTestSuite() { glview::keepDriverLoaded(); }

    // Width and height are in points; the drawable's pixel size is these times the scale.
    glview::GLViewOptions options(int width = 64, int height = 48, float scale = 1.0f)
    {
        glview::GLViewOptions o;
        o.width = width;
        o.height = height;
        o.scale = scale;
        o.headless = true;
        return o;
    }

    // As a fixture member it is in place before a test builds its view and outlasts that local
    // view, so the view's timer runs on this clock throughout.
    foundation::ScopedVirtualTime time_;
};

// Clears the drawable: top half red, bottom half blue (GL rows count from the bottom).
void drawTopRedBottomBlue(int width, int height)
{
    glEnable(GL_SCISSOR_TEST);
    // The scissor box limits glClear, so two clears can paint two halves. With an odd height the
    // top half takes the spare row, since it is given height - height / 2.
    glScissor(0, height / 2, width, height - height / 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 0, width, height / 2);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Left on, the scissor would also confine later clears to the bottom half.
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(HeadlessView, IsAnOpenGLES2DrawableWithEightBitStencil)
{
    glview::GLViewController view(options(64, 48, 2.0f));
    ASSERT_TRUE(view.isValid()) << view.error();
    // 64 × 48 points at scale 2 make 128 × 96 pixels.
    EXPECT_EQ(view.pixelWidth(), 128);
    EXPECT_EQ(view.pixelHeight(), 96);
    ASSERT_TRUE(view.makeCurrent());
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // A match at position 0 tests the prefix, so a driver may add its own text after the version
    // number.
    EXPECT_EQ(version.rfind("OpenGL ES 2.0", 0), 0u) << version;
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(stencil, 8);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // EGL sets the viewport to the surface size when a context is first made current, so these are
    // pixels too.
    EXPECT_EQ(viewport[2], 128);
    EXPECT_EQ(viewport[3], 96);
}

TEST_F(HeadlessView, ReadsPixelsBackTopRowFirst)
{
    glview::GLViewController view(options());
    ASSERT_TRUE(view.isValid()) << view.error();
    ASSERT_TRUE(view.makeCurrent());
    drawTopRedBottomBlue(64, 48);
    const glview::PixelImage image = view.readPixels();
    ASSERT_EQ(image.width(), 64);
    ASSERT_EQ(image.height(), 48);
    EXPECT_EQ(image.at(5, 2), (glview::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(image.at(60, 45), (glview::Pixel{0, 0, 255, 255}));
    // Reading outside the image gives a default Pixel instead of touching memory beyond its rows.
    EXPECT_EQ(image.at(-1, 0), glview::Pixel{});
}

TEST_F(HeadlessView, TimerDrivesUpdateThenDrawAtSixtyFramesASecondUntilPaused)
{
    glview::GLViewController view(options());
    ASSERT_TRUE(view.isValid()) << view.error();
    std::vector<char> calls;
    view.setDelegate({.update = [&] { calls.push_back('u'); }, .draw = [&] { calls.push_back('d'); }});

    time_.advance(0.5);
    EXPECT_TRUE(calls.empty()) << "no frames before the animation starts";

    view.startAnimation();
    time_.advance(1.0);
    // One second at 60 frames is 60 updates and 60 draws, so 120 calls; the bounds allow one frame
    // more or less.
    ASSERT_GE(calls.size(), 118u);
    ASSERT_LE(calls.size(), 122u);
    for (std::size_t i = 0; i + 1 < calls.size(); i += 2) {
        ASSERT_EQ(calls[i], 'u');
        ASSERT_EQ(calls[i + 1], 'd');
    }
    // Two calls make one frame, so half the calls must equal the view's own count.
    EXPECT_EQ(view.framesDrawn(), long(calls.size() / 2));

    view.stopAnimation();
    const std::size_t whilePaused = calls.size();
    time_.advance(0.75);
    EXPECT_EQ(calls.size(), whilePaused);
    // The last draw came up to one frame before the pause, so the reading may differ from 0.75 by
    // 1/60; the 1e-9 takes up rounding.
    EXPECT_NEAR(view.timeSinceLastDraw(), 0.75, 1.0 / 60 + 1e-9);

    view.startAnimation();
    time_.advance(0.1);
    EXPECT_GT(calls.size(), whilePaused);
}

TEST_F(HeadlessView, FramesStopWhenTheViewGoesAway)
{
    // Declared outside the block because the draw callback holds a reference to it, and it is read
    // after the view is gone.
    int frames = 0;
    {
        glview::GLViewController view(options());
        view.setDelegate({.draw = [&] { ++frames; }});
        view.startAnimation();
        time_.advance(0.1);
    }
    const int before = frames;
    EXPECT_GT(before, 0);
    // Half a second would bring about 30 frames if the timer had outlived its view.
    time_.advance(0.5);
    EXPECT_EQ(frames, before);
}

TEST_F(HeadlessView, ScreenshotIsWrittenAsPngTheRightWayUp)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "glview_screenshot_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    // A file left by an earlier run could otherwise be loaded and hide a failed write.
    std::filesystem::remove(path);

    glview::GLViewController view(options(40, 30));
    ASSERT_TRUE(view.isValid()) << view.error();
    view.setDelegate({.draw = [] { drawTopRedBottomBlue(40, 30); }});
    bool written = false;
    view.requestScreenshot(path, [&](bool ok) { written = ok; });
    view.startAnimation();
    // This one frame draws, saves the file and reports the result before it returns, so no clock
    // advance is needed.
    view.frame();
    ASSERT_TRUE(written);

    FIBITMAP* bitmap = FreeImage_Load(FIF_PNG, path.c_str());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(FreeImage_GetWidth(bitmap), 40u);
    EXPECT_EQ(FreeImage_GetHeight(bitmap), 30u);
    RGBQUAD top{}, bottom{};
    // FreeImage counts rows from the bottom.
    FreeImage_GetPixelColor(bitmap, 3, 29, &top);
    // Row 29 is the top of a 30-row image and must be red; row 0 is the bottom and must be blue.
    // An upside-down file would swap them.
    FreeImage_GetPixelColor(bitmap, 3, 0, &bottom);
    EXPECT_EQ(top.rgbRed, 255);
    EXPECT_EQ(top.rgbBlue, 0);
    EXPECT_EQ(bottom.rgbRed, 0);
    EXPECT_EQ(bottom.rgbBlue, 255);
    FreeImage_Unload(bitmap);
    std::filesystem::remove_all(dir);
}

TEST_F(HeadlessView, ScreenshotToAnUnwritablePlaceReportsFailureAndLeavesNothing)
{
    glview::GLViewController view(options(8, 8));
    ASSERT_TRUE(view.isValid()) << view.error();
    bool called = false;
    // Starts as true so that a false afterwards can only have come from the callback.
    bool written = true;
    view.requestScreenshot("/nonexistent-dir/shot.png", [&](bool ok) {
        called = true;
        written = ok;
    });
    view.startAnimation();
    view.frame();
    EXPECT_TRUE(called);
    EXPECT_FALSE(written);
    // The .part name is checked so that a failed save leaves no partial file behind.
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-dir/shot.png.part"));
}

TEST_F(HeadlessView, WorkerUploadsATextureTheMainContextDraws)
{
    glview::GLViewController view(options(4, 4));
    ASSERT_TRUE(view.isValid()) << view.error();
    std::unique_ptr<glview::UploadContext> upload = view.createUploadContext();
    ASSERT_NE(upload, nullptr);
    ASSERT_TRUE(view.makeCurrent());
    // Kept to show later that the worker's use of the upload context did not change what is
    // current on this thread.
    const EGLContext mainContext = eglGetCurrentContext();

    std::atomic<GLuint> texture{0};
    std::atomic<bool> madeCurrent{false};
    std::thread worker([&] {
        // A GL context is current per thread, so the worker needs the upload context made current
        // here before its first GL call.
        glview::UploadScope scope(*upload);
        madeCurrent = scope.isCurrent();
        if (!scope.isCurrent()) {
            // Leaves texture at 0; the failure is asserted on the main thread after the join.
            return;
        }
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        std::vector<std::uint8_t> pixels(4 * 4 * 4, 0);
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            // Bytes run R, G, B, A: offset 1 sets green to 200 and offset 3 makes the pixel
            // opaque.
            pixels[i + 1] = 200;
            pixels[i + 3] = 255;
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // The default minifying filter expects mipmaps, and a texture with just level 0 would be
        // incomplete for sampling.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        texture = name;
    });
    // Joining first means the upload calls have been made and both atomics hold their final
    // values.
    worker.join();
    ASSERT_TRUE(madeCurrent);
    ASSERT_NE(texture.load(), 0u);

    // The main thread's context is still its own and sees the worker's texture.
    EXPECT_EQ(eglGetCurrentContext(), mainContext);
    // OpenGL ES 2 has no call to read a texture back, so it is attached to a framebuffer and read
    // from there.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const GLuint name = texture.load();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    const glview::PixelImage image = glview::readFramebufferPixels(0, 0, 4, 4);
    EXPECT_EQ(image.at(1, 1), (glview::Pixel{0, 200, 0, 255}));
    // The default framebuffer is bound again before the temporary one and the worker's texture are
    // deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &name);
}

}  // namespace
