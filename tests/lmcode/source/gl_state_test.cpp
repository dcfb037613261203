/*
 * Changes drawing state through lm::OpenGLState and the matrix stacks, then reads it back from GL
 * itself, so a wrapper that only updated its own records would fail. Both objects keep their
 * values from one test to the next. The fixture therefore makes the shared view current before a
 * test body issues GL calls, and puts the screen scale and viewport back afterwards. Blend,
 * texture and modelview changes are undone inside the tests by matching pushes and pops.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "lmcode/source/gl_state.h"
#include "lmcode/source/matrix_stacks.h"
#include "tests/lmcode/source/gl_context.h"

namespace {

class GLState : public ::testing::Test {
protected:
    void SetUp() override { lmtest::glView(); }
    void TearDown() override
    {
        // The scale goes first because setViewport multiplies by it: at a leftover scale of 2 the
        // 256 × 192 view would get a 512 × 384 viewport.
        lm::matrixStacks().setScreenScale(1.0f);
        lm::OpenGLState::get().setViewport(0, 0, float(lmtest::kViewWidth), float(lmtest::kViewHeight));
    }
    static std::array<GLint, 4> glViewport()
    {
        std::array<GLint, 4> viewport{};
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        return viewport;
    }
};

TEST_F(GLState, BuiltInProgramsCompileAndLink)
{
    lm::OpenGLState& state = lm::OpenGLState::get();
    for (const lm::Shader* shader : {&state.colorShader, &state.litShader, &state.textureShader, &state.textureShader2,
                                     &state.alphaMaskShader}) {
        ASSERT_NE(shader->getUid(), 0u);
        GLint linked = 0;
        glGetProgramiv(shader->getUid(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        // Position must sit at location 0 in all five programs, and the second attribute at 1 in
        // the two checked below, whether it holds texture coordinates or normals.
        EXPECT_EQ(glGetAttribLocation(shader->getUid(), "position"), 0);
    }
    EXPECT_EQ(glGetAttribLocation(state.textureShader.getUid(), "textureCoordinates"), 1);
    EXPECT_EQ(glGetAttribLocation(state.litShader.getUid(), "normal"), 1);
    EXPECT_GE(state.alphaMaskShader.getUniformLocation("tex"), 0);
}

TEST_F(GLState, ViewportOriginIsScaledLikeItsSize)
{
    lm::matrixStacks().setScreenScale(2.0f);
    lm::OpenGLState::get().setViewport(10, 20, 100, 50);
    // At scale 2 the origin (10, 20) becomes (20, 40) and the size 100 × 50 becomes 200 × 100,
    // while getViewport still answers in unscaled points.
    EXPECT_EQ(glViewport(), (std::array<GLint, 4>{20, 40, 200, 100}));
    const lm::Rect points = lm::OpenGLState::get().getViewport();
    EXPECT_FLOAT_EQ(points.x, 10);
    EXPECT_FLOAT_EQ(points.width, 100);

    lm::matrixStacks().setScreenScale(1.0f);
    lm::OpenGLState::get().setViewport(0, 0, 100.7f, 50);
    // The fraction is cut off, not rounded: 100.7 gives 100 pixels, where rounding would give 101.
    EXPECT_EQ(glViewport()[2], 100);
}

TEST_F(GLState, PoppingTheViewportAppliesTheOuterOneAgain)
{
    lm::OpenGLState& state = lm::OpenGLState::get();
    state.setViewport(0, 0, 200, 100);
    state.pushViewport();
    state.setViewport(5, 5, 10, 10);
    state.popViewport();
    // Reading GL here proves that the pop issued the outer viewport again and did not merely
    // restore the stored rectangle.
    EXPECT_EQ(glViewport(), (std::array<GLint, 4>{0, 0, 200, 100}));
}

TEST_F(GLState, BlendStatesPushAndPop)
{
    lm::OpenGLState& state = lm::OpenGLState::get();
    // This outer pair of push and pop shields later tests from the blending set here; the inner
    // pair is the one under test.
    state.pushBlendState();
    state.setBlendFunc(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    // Blending is switched off directly in GL, behind the wrapper, so the check below shows that
    // setBlendFunc turns it on by itself.
    glDisable(GL_BLEND);
    state.pushBlendState();
    const lm::BlendState before = state.getBlendState();
    state.setBlendFunc(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "setting a function enables blending";
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ(destination, GL_ONE);
    state.popBlendState();
    EXPECT_EQ(state.getBlendState().sourceRGB, before.sourceRGB);
    glGetIntegerv(GL_BLEND_DST_RGB, &destination);
    EXPECT_EQ(destination, GL_ZERO);
    state.popBlendState();
}

TEST_F(GLState, TextureStatesPushAndPop)
{
    lm::OpenGLState& state = lm::OpenGLState::get();
    GLuint textures[2] = {};
    glGenTextures(2, textures);
    state.setTexture(textures[0], false);
    state.pushTextureState();
    state.setTexture(textures[1], true);
    EXPECT_TRUE(state.getTextureState().isAlphaMask);
    state.popTextureState();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), textures[0]);
    // Unbinding has to clear both the GL binding and the recorded uid, otherwise the wrapper would
    // still name a texture that is deleted below.
    state.unbindTexture();
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_EQ(state.getTextureState().uid, 0u);
    glDeleteTextures(2, textures);
}

TEST_F(GLState, UniformsReachOnlyTheCurrentProgram)
{
    lm::OpenGLState& state = lm::OpenGLState::get();
    state.setShader(nullptr);
    state.setUniforms();  // nothing to upload to
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);

    // The colour's alpha of 1.0 and the separate factor 0.5 must reach the program as an alpha of
    // 0.5.
    state.setColor(lm::Color(0.2f, 0.4f, 0.6f, 1.0f), 0.5f);
    lm::matrixStacks().pushModelview();
    state.translate(3, 4, 0);
    state.useColorShader();
    state.setUniforms();
    const GLuint uid = state.colorShader.getUid();
    GLfloat color[4] = {};
    glGetUniformfv(uid, state.colorShader.getUniformLocation("color"), color);
    EXPECT_FLOAT_EQ(color[3], 0.5f);
    GLfloat mvp[16] = {};
    glGetUniformfv(uid, state.colorShader.getUniformLocation("mvp"), mvp);
    const glm::mat4 expected = state.getModelviewProjection();
    // GL matrices are stored by column, so elements 12 and 13 are the x and y of the fourth
    // column, which glm addresses as [3][0] and [3][1].
    EXPECT_FLOAT_EQ(mvp[12], expected[3][0]);
    EXPECT_FLOAT_EQ(mvp[13], expected[3][1]);
    lm::matrixStacks().popModelview();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GLState, StencilMaskOperations)
{
    lm::OpenGLState& state = lm::OpenGLState::get();
    state.startStencilMask(false);
    GLboolean colorWrites[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorWrites);
    EXPECT_FALSE(colorWrites[0]);
    GLint function = 0, reference = -1;
    glGetIntegerv(GL_STENCIL_FUNC, &function);
    EXPECT_EQ(function, GL_ALWAYS);
    state.useStencilMask(true);
    glGetIntegerv(GL_STENCIL_FUNC, &function);
    glGetIntegerv(GL_STENCIL_REF, &reference);
    EXPECT_EQ(function, GL_EQUAL);
    // With true the test passes where the stencil equals 0, so drawing is let through where no
    // mask has written. Colour writes, off while the mask is drawn, must be on again.
    EXPECT_EQ(reference, 0);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorWrites);
    EXPECT_TRUE(colorWrites[0]);
    state.disableStencil();
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

}  // namespace
