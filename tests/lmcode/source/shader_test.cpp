/*
 * Feeds small shader texts to lm::Shader and checks what comes out at three points: after the text
 * is split, after compiling and after linking. The ShaderSource tests look at strings and name
 * tables alone, so they make no GL calls of their own. The ShaderProgram tests build real programs
 * and follow the order loadSource, compile, link, use. Their failure cases check the printed log,
 * the program name falling back to 0 and the GL error flag staying clear.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lmcode/source/builtin_shaders.h"
#include "lmcode/source/shader.h"
#include "tests/lmcode/source/gl_context.h"

namespace {

TEST(ShaderSource, LinesBeforeAnyHeaderAreUniformsAndReachBothStages)
{
    // With no header, the text counts as uniforms and goes to both stages. The last line gains a
    // newline it did not have, and the precision line goes to the fragment stage alone.
    lm::Shader shader;
    shader.loadSource("uniform vec4 tint;\nvoid f() {}");
    EXPECT_EQ(shader.getVertexSource(), "uniform vec4 tint;\nvoid f() {}\n");
    EXPECT_EQ(shader.getFragmentSource(), "precision mediump float;\nuniform vec4 tint;\nvoid f() {}\n");
    EXPECT_EQ(shader.getUniforms().count("tint"), 1u);
}

TEST(ShaderSource, HeadersAreTrimmedAndOnlyWholeLinesCount)
{
    lm::Shader shader;
    // The first header has tabs and spaces around it and still opens the vertex section.
    // "[[fragment]] x" has extra text after the brackets, so it is not a header and stays in the
    // vertex source as an ordinary line.
    shader.loadSource("\t [[vertex]] \t\nattribute vec4 position;\n[[fragment]] x\n[[uniforms]]\nuniform mat4 mvp;\n");
    // Uniform lines come before the vertex lines although their section is last in the input. The
    // blank line fits the empty piece left after the input's final newline, which belongs to the
    // uniforms section.
    EXPECT_EQ(shader.getVertexSource(), "uniform mat4 mvp;\n\nattribute vec4 position;\n[[fragment]] x\n");
    EXPECT_EQ(shader.getAttributes().count("position"), 1u);
    EXPECT_EQ(shader.getUniforms().count("mvp"), 1u);
}

TEST(ShaderSource, OnlyTheUniformsSectionDeclaresUniforms)
{
    lm::Shader shader;
    shader.loadSource("[[uniforms]]\nuniform vec4 a, b;\n[[vertex]]\nuniform mat4 hidden;\n");
    EXPECT_EQ(shader.getUniforms().size(), 1u);
    // A declaration yields one entry whose name is the text between the type and the semicolon, so
    // "a, b" is a single key and neither a nor b can be looked up alone.
    EXPECT_EQ(shader.getUniforms().count("a, b"), 1u);
    EXPECT_EQ(shader.getUniformLocation("hidden"), -1);
}

TEST(ShaderSource, LoadingTwiceAppendsASecondCopy)
{
    lm::Shader shader;
    shader.loadSource("[[vertex]]\nvoid main() {}\n");
    const std::string once = shader.getVertexSource();
    shader.loadSource("[[vertex]]\nvoid main() {}\n");
    // Exact doubling holds here because the text has no uniforms, which would otherwise be placed
    // ahead of the vertex lines.
    EXPECT_EQ(shader.getVertexSource(), once + once);
}

TEST(ShaderSource, BuiltInSourcesDeclareTheirNames)
{
    lm::Shader lit;
    lit.loadSource(lm::kLitShaderSource);
    EXPECT_EQ(lit.getAttributes().size(), 2u);
    EXPECT_EQ(lit.getAttributes().count("normal"), 1u);
    for (const char* name : {"modelView", "projection", "color", "lightPos"}) {
        EXPECT_EQ(lit.getUniforms().count(name), 1u) << name;
    }
    lm::Shader texture;
    texture.loadSource(lm::kTextureShaderSource);
    // rfind with position 0 can match at the very start and nowhere else, so a result of 0 means
    // "begins with". The log checks further down use the same idiom.
    EXPECT_EQ(texture.getVertexSource().rfind("precision mediump sampler2D;\n", 0), 0u);
    EXPECT_EQ(texture.getUniforms().count("tex"), 1u);
    EXPECT_EQ(texture.getAttributes().count("textureCoordinates"), 1u);
}

class ShaderProgram : public ::testing::Test {
protected:
    void SetUp() override { lmtest::glView(); }
};

TEST_F(ShaderProgram, BuildsAndSetsDeclaredUniformsOnly)
{
    lm::Shader shader;
    shader.loadSource(lm::kColorShaderSource);
    ASSERT_TRUE(shader.compile());
    // Attribute bindings take effect at link time, so this has to sit between compile() and
    // link(). It also relies on compile() having already created the program that getUid() names.
    glBindAttribLocation(shader.getUid(), 0, "position");
    ASSERT_TRUE(shader.link());
    ASSERT_NE(shader.getUid(), 0u);
    EXPECT_GE(shader.getUniformLocation("mvp"), 0);
    EXPECT_GE(shader.getUniformLocation("color"), 0);
    EXPECT_EQ(shader.getUniformLocation("tex"), -1);
    // Uniform values go to the program in use, so it must be current before setUniform runs.
    glUseProgram(shader.getUid());
    shader.setUniform("color", glm::vec4(0.25f, 0.5f, 0.75f, 1.0f));
    shader.setUniform("tex", 3);  // not declared: nothing happens
    GLfloat color[4] = {};
    glGetUniformfv(shader.getUid(), shader.getUniformLocation("color"), color);
    EXPECT_FLOAT_EQ(color[1], 0.5f);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    glUseProgram(0);
}

TEST_F(ShaderProgram, CompileFailureReportsTheStageAndLeavesNoProgram)
{
    lm::Shader shader;
    shader.loadSource("[[vertex]]\nvoid main() { gl_Position = undefinedThing; }\n[[fragment]]\nvoid main() {}\n");
    // Capture has to start before compile(), because the failure log goes to standard output. The
    // log must open with the name of the failing stage.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(shader.compile());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("vertex:\n", 0), 0u) << out;
    EXPECT_NE(out.find("undefinedThing"), std::string::npos) << out;
    EXPECT_EQ(shader.getUid(), 0u);
    EXPECT_FALSE(shader.link());

    lm::Shader fragmentFails;
    // The vertex stage is valid here and the undeclared x breaks the fragment stage, so the label
    // must change to match.
    fragmentFails.loadSource("[[vertex]]\nvoid main() { gl_Position = vec4(0.0); }\n[[fragment]]\nvoid main() { x; }\n");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(fragmentFails.compile());
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("fragment:\n", 0), 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderProgram, LogsAreCutAtTheLimit)
{
    // A 3000-character identifier gives the driver a chance to write a very long message. The
    // result must fit the limit and must not carry the terminating zero as part of the string.
    const std::string longName(3000, 'q');
    std::string log;
    const GLuint shader = lm::compileShader(GL_VERTEX_SHADER, "void main() { gl_Position = vec4(" + longName + "); }", log);
    EXPECT_EQ(shader, 0u);
    EXPECT_FALSE(log.empty());
    EXPECT_LE(log.size(), std::size_t(lm::Shader::kMaxLogLength));
    EXPECT_EQ(log.find('\0'), std::string::npos);
}

TEST_F(ShaderProgram, LinkFailureDeletesTheProgramOnce)
{
    // The fragment stage reads a varying the vertex stage never declares.
    lm::Shader shader;
    shader.loadSource("[[vertex]]\nvoid main() { gl_Position = vec4(0.0); }\n"
                      "[[fragment]]\nvarying vec2 missing;\nvoid main() { gl_FragColor = vec4(missing, 0.0, 1.0); }\n");
    ASSERT_TRUE(shader.compile());
    // The name is saved now because a failed link resets getUid() to 0, and glIsProgram needs the
    // old value.
    const GLuint program = shader.getUid();
    ASSERT_NE(program, 0u);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(shader.link());
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("link:\n", 0), 0u);
    EXPECT_EQ(shader.getUid(), 0u);
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // A program made afterwards may reuse the name; the failed shader must
    // not delete it when it goes away.
    auto failed = std::make_unique<lm::Shader>();
    failed->loadSource("[[vertex]]\nvoid main() { gl_Position = vec4(0.0); }\n"
                       "[[fragment]]\nvarying vec2 missing;\nvoid main() { gl_FragColor = vec4(missing, 0.0, 1.0); }\n");
    ASSERT_TRUE(failed->compile());
    testing::internal::CaptureStdout();
    EXPECT_FALSE(failed->link());
    // The text is not needed, but the capture has to be ended before more output is expected on
    // the console.
    testing::internal::GetCapturedStdout();
    lm::Shader good;
    good.loadSource(lm::kColorShaderSource);
    ASSERT_TRUE(good.compile());
    ASSERT_TRUE(good.link());
    failed.reset();
    EXPECT_TRUE(glIsProgram(good.getUid()));
}

}  // namespace
