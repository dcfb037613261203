/*
 * Checks that lm::FBO sends drawing into its own textures and then gives back whatever frame
 * buffer was bound before. Some tests hang the FBO on an object as a modifier and let frame() draw
 * the tree; others call doSetUp and doSetDown themselves to look at the binding in between. The GL
 * binding is the state they all share, so the helpers here save or set it explicitly. An object
 * does not own the FBO it carries, so the tree has to go before the FBO does.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "lmcode/source/draw.h"
#include "lmcode/source/frame_buffer.h"
#include "lmcode/source/gl_state.h"
#include "lmcode/source/rect_shape.h"
#include "platform/glview/pixel_image.h"
#include "tests/lmcode/source/draw_fixture.h"

namespace {

using lm::Color;
using lm::Point;
using lmtest::pixelNear;
using lmtest::pixelOf;

// GL reports the name as a signed GLint, hence the casts where it is compared with a GLuint name.
GLint boundFramebuffer()
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound;
}

// The pixels of a texture, read through a frame buffer of its own.
glview::PixelImage texturePixels(const lm::Texture& texture)
{
    // The binding is saved so that a test can read a texture without changing the state it is
    // checking.
    const GLint outer = boundFramebuffer();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.getUid(), 0);
    glview::PixelImage image =
        glview::readFramebufferPixels(0, 0, int(texture.getPixelWidth()), int(texture.getPixelHeight()));
    // Rebinding comes before the delete, because deleting the bound frame buffer would make GL
    // fall back to 0.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(outer));
    glDeleteFramebuffers(1, &framebuffer);
    return image;
}

// A frame buffer the test binds around the code under test, standing for an
// outer frame buffer (a window back-end that draws into one, or an enclosing
// FBO).
class OuterFramebuffer {
public:
    OuterFramebuffer() : texture(8, 8, nullptr, lm::TextureConfig(GL_RGBA))
    {
        // The attached texture already exists here, as members are built before the constructor
        // body runs. It also outlives the destructor body, so the frame buffer goes first.
        glGenFramebuffers(1, &name);
        glBindFramebuffer(GL_FRAMEBUFFER, name);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.getUid(), 0);
    }
    ~OuterFramebuffer()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &name);
    }
    GLuint name = 0;
    lm::Texture texture;
};

class FrameBuffers : public lmtest::DrawTest {
protected:
    void TearDown() override
    {
        // The tree goes first because its objects may still point to fbo, and fbo goes while the
        // window and platform still stand. The second reset of the root in DrawTest::TearDown then
        // does nothing.
        rootObject.reset();
        fbo.reset();
        DrawTest::TearDown();
    }
    std::unique_ptr<lm::FBO> fbo;
};

// The red rectangle covers x 4 to 24 and y 2 to 12 of the FBO. The samples at 5, 3 and 23, 11 lie
// just inside opposite corners and 5, 13 just below, so a shifted or flipped copy would fail.
TEST_F(FrameBuffers, DrawsOffScreenAndTheCopiedTextureMatches)
{
    fbo = std::make_unique<lm::FBO>(64, 32);
    ASSERT_TRUE(fbo->isValid());
    auto* holder = add(new lm::Object("offscreen"));
    holder->addModifier(fbo.get());
    auto* rect = new lm::RectShape(20, 10, 0);
    rect->position = Point(4, 2, 0);
    rect->fillColor = Color(1, 0, 0, 1);
    holder->addChild(rect);
    auto* onScreen = add(new lm::RectShape(10, 10, 0));
    onScreen->position = Point(100, 100, 0);
    onScreen->fillColor = Color(0, 0, 1, 1);

    const glview::PixelImage screen = frame();
    // The point 10, 5 lies where the rectangle would appear if it had been drawn to the window.
    EXPECT_TRUE(pixelNear(screen.at(10, 5), pixelOf(lmtest::DrawTest::kBackground))) << "nothing of the FBO on screen";
    EXPECT_TRUE(pixelNear(screen.at(105, 105), pixelOf(Color(0, 0, 1, 1)))) << "drawing after it reaches the screen";

    std::unique_ptr<lm::Texture> copy(fbo->copyColorTexture(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPixelWidth(), 64u);
    EXPECT_EQ(copy->getPixelHeight(), 32u);
    const glview::PixelImage copied = texturePixels(*copy);
    const glview::PixelImage drawn = texturePixels(*fbo->getColorTexture(0));
    // Inside the frame buffer y runs downward from its top row, as in the
    // top-down images read back here.
    EXPECT_TRUE(pixelNear(copied.at(5, 3), pixelOf(Color(1, 0, 0, 1))));
    EXPECT_TRUE(pixelNear(copied.at(23, 11), pixelOf(Color(1, 0, 0, 1))));
    EXPECT_TRUE(pixelNear(copied.at(5, 13), {0, 0, 0, 0}));
    EXPECT_TRUE(pixelNear(copied.at(30, 20), {0, 0, 0, 0})) << "cleared to transparent";
    // Every third pixel is compared, and exactly, since a copy involves no blending that could
    // round.
    for (int y = 0; y < 32; y += 3) {
        for (int x = 0; x < 64; x += 3) {
            ASSERT_EQ(copied.at(x, y), drawn.at(x, y)) << x << ", " << y;
        }
    }
    // With the default configuration there is only colour texture 0, so index 1 gives null.
    EXPECT_EQ(fbo->copyColorTexture(1), nullptr);
}

// Walks through the life of an FBO with another frame buffer bound outside. Only between doSetUp
// and doSetDown may the binding differ; restoring 0 instead of the outer name would fail here.
TEST_F(FrameBuffers, EveryStepLeavesTheOuterFramebufferBound)
{
    OuterFramebuffer outer;
    ASSERT_EQ(boundFramebuffer(), GLint(outer.name));

    fbo = std::make_unique<lm::FBO>(16, 16);
    ASSERT_TRUE(fbo->isValid());
    EXPECT_EQ(boundFramebuffer(), GLint(outer.name)) << "after setup";

    lm::Object holder;
    fbo->doSetUp(holder);
    EXPECT_NE(boundFramebuffer(), GLint(outer.name));
    fbo->doSetDown(&holder);
    EXPECT_EQ(boundFramebuffer(), GLint(outer.name)) << "after doSetDown";

    // The copy has to come before cleanup(), which leaves the FBO invalid.
    std::unique_ptr<lm::Texture> copy(fbo->copyColorTexture(0));
    EXPECT_EQ(boundFramebuffer(), GLint(outer.name)) << "after copyColorTexture";

    fbo->cleanup();
    EXPECT_FALSE(fbo->isValid());
    EXPECT_EQ(boundFramebuffer(), GLint(outer.name)) << "after cleanup";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The inner red square fills all 32 × 32 pixels, the outer green one only the first 8 × 8. So 20,
// 10 is red in the inner texture and must stay empty in the outer one, while green at 2, 2 shows
// that drawing returned to the outer FBO after the inner subtree.
TEST_F(FrameBuffers, NestedFrameBuffersDrawIntoTheirOwnTargets)
{
    fbo = std::make_unique<lm::FBO>(32, 32);
    lm::FBO inner(32, 32);
    auto* outerHolder = add(new lm::Object("outer"));
    outerHolder->addModifier(fbo.get());
    auto* innerHolder = new lm::Object("inner");
    innerHolder->addModifier(&inner);
    outerHolder->addChild(innerHolder);
    auto* innerRect = new lm::RectShape(32, 32, 0);
    innerRect->fillColor = Color(1, 0, 0, 1);
    innerHolder->addChild(innerRect);
    auto* afterInner = new lm::RectShape(8, 8, 0);  // drawn by the outer holder after the inner subtree
    afterInner->fillColor = Color(0, 1, 0, 1);
    outerHolder->addChild(afterInner);

    frame();
    const glview::PixelImage outerPixels = texturePixels(*fbo->getColorTexture(0));
    const glview::PixelImage innerPixels = texturePixels(*inner.getColorTexture(0));
    EXPECT_TRUE(pixelNear(outerPixels.at(2, 2), pixelOf(Color(0, 1, 0, 1)))) << "back in the outer FBO";
    EXPECT_TRUE(pixelNear(outerPixels.at(20, 10), {0, 0, 0, 0}));
    EXPECT_TRUE(pixelNear(innerPixels.at(20, 10), pixelOf(Color(1, 0, 0, 1))));
    // The tree still points to inner, a local that is gone before TearDown runs, so the tree is
    // dropped here.
    rootObject.reset();
}

TEST_F(FrameBuffers, FailedSetupKeepsNothing)
{
    OuterFramebuffer outer;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Read after outer is made, so that its texture is part of the starting figure.
    const std::uint64_t memoryBefore = lm::Texture::totalMemory;
    testing::internal::CaptureStdout();
    // Twice the largest texture size the driver allows, so the colour texture cannot be created.
    fbo = std::make_unique<lm::FBO>(unsigned(maxSize) * 2, 4);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(fbo->isValid());
    EXPECT_EQ(fbo->getColorTexture(0), nullptr);
    EXPECT_EQ(lm::Texture::totalMemory, memoryBefore);
    EXPECT_EQ(boundFramebuffer(), GLint(outer.name));
    EXPECT_FALSE(printed.empty());

    lm::Object holder;
    fbo->doSetUp(holder);
    EXPECT_EQ(boundFramebuffer(), GLint(outer.name)) << "a failed frame buffer redirects nothing";
    fbo->doSetDown(&holder);
    EXPECT_EQ(fbo->copyColorTexture(0), nullptr);
    // Each call returns and clears one error, so the loop runs until none is left and the expected
    // failure does not show up in a later test's error check.
    while (glGetError() != GL_NO_ERROR) {
    }
}

// The count asked for is cut to what the driver offers: 4 stays 4 where 8 are on offer and becomes
// 0 where there are none. The configuration read back holds the count in use.
TEST_F(FrameBuffers, AMultisampleRequestUsesTheSamplesOnOfferOrNone)
{
    const int offered = lm::OpenGLState::get().getMaxSamples();
    const bool extension = std::strstr(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                                       "GL_EXT_multisampled_render_to_texture") != nullptr;
    EXPECT_EQ(offered > 0, extension) << "samples exactly where the driver offers them";
    for (const bool depthStencil : {false, true}) {
        lm::FBOConfig config;
        config.hasDepthStencil = depthStencil;
        config.numMultisamples = 4;
        fbo = std::make_unique<lm::FBO>(16, 16, config);
        ASSERT_TRUE(fbo->isValid());
        EXPECT_EQ(fbo->getConfig().numMultisamples, std::min(4, offered)) << "what it really draws with";
        // A depth-stencil texture exists only when one was asked for and drawing is not
        // multisampled.
        EXPECT_EQ(fbo->getDepthStencilTexture() != nullptr, depthStencil && offered == 0);
        // It draws: a filled square, copied out resolved.
        lm::Object holder;
        // Set up by hand, so the square is drawn straight into the FBO without a scene or a frame.
        fbo->doSetUp(holder);
        lm::OpenGLState::get().setColor(lm::Color(0, 1, 0, 1));
        lm::drawFilledRect(lm::Rect(0, 0, 16, 16));
        fbo->doSetDown(&holder);
        const std::unique_ptr<lm::Texture> copy(fbo->copyColorTexture(0));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

}  // namespace
