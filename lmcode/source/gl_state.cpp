/*
 * Keeps a CPU-side record of the drawing state beside GL's own, so that settings can be restored
 * on a pop and repeated binds skipped. The setters replace the top entry of a stack and pass it to
 * GL; a push only duplicates the top, and a pop sends the uncovered entry to GL again. Colour,
 * matrices and the texture unit reach a program only through setUniforms, which has to run after
 * they change and before the draw. A stencil mask goes through startStencilMask, addStencilPoints
 * with the mask's draw, useStencilMask, and finally disableStencil.
 */
#include "lmcode/source/gl_state.h"

#include <EGL/egl.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include <glm/gtc/type_ptr.hpp>

#include "lmcode/source/builtin_shaders.h"
#include "lmcode/source/image.h"
#include "lmcode/source/matrix_stacks.h"

namespace lm {

namespace {

// Null until the first get(), which is how exists() can answer without creating anything.
OpenGLState* instance = nullptr;

// Compiles and links one built-in program. A null secondAttribute means the program takes
// positions only. When compiling fails, the function returns before linking.
void buildProgram(Shader& shader, const std::string& source, const char* secondAttribute)
{
    shader.loadSource(source);
    if (!shader.compile()) {
        return;
    }
    // Attribute locations take effect at the next link, so they must be bound before link(). Fixed
    // locations let one vertex array setup serve all the built-in programs.
    glBindAttribLocation(shader.getUid(), kPositionAttribute, "position");
    if (secondAttribute != nullptr) {
        glBindAttribLocation(shader.getUid(), kTextureCoordinatesAttribute, secondAttribute);
    }
    shader.link();
}

bool hasExtension(const char* name)
{
    // glGetString may return null, for instance without a current context; that counts as the
    // extension not being offered.
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr && std::strstr(extensions, name) != nullptr;
}

// GL wants whole pixels.
GLint toPixels(float points, float scale)
{
    // The conversion cuts off the fraction: 3.3 points at scale 2 give 6.6 and so 6 pixels.
    return GLint(points * scale);
}

}  // namespace

OpenGLState& OpenGLState::get()
{
    static std::once_flag once;
    // The constructor must not call get(), directly or through a helper: the once flag would still
    // be in progress and the call would wait on itself.
    std::call_once(once, [] { instance = new OpenGLState(); });
    return *instance;
}

bool OpenGLState::exists()
{
    return instance != nullptr;
}

OpenGLState::OpenGLState()
{
    buildProgram(colorShader, kColorShaderSource, nullptr);
    buildProgram(litShader, kLitShaderSource, "normal");
    buildProgram(textureShader, kTextureShaderSource, "textureCoordinates");
    // Same source as textureShader but a separate program, so each keeps its own uniform values.
    buildProgram(textureShader2, kTextureShaderSource, "textureCoordinates");
    buildProgram(alphaMaskShader, kAlphaMaskShaderSource, "textureCoordinates");
    // Every stack needs this first entry, because the setters and getters use back(), which is
    // undefined on an empty deque. The pops never remove it.
    textureStack.push_back({});
    blendStack.push_back({});
    shaderStack.push_back(nullptr);
    if (hasExtension("GL_EXT_multisampled_render_to_texture")) {
        framebufferTexture2DMultisample = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC>(
            eglGetProcAddress("glFramebufferTexture2DMultisampleEXT"));
        renderbufferStorageMultisample = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC>(
            eglGetProcAddress("glRenderbufferStorageMultisampleEXT"));
        // Both entry points are needed for multisampled rendering; if either is null, maxSamples
        // stays 0.
        if (framebufferTexture2DMultisample != nullptr && renderbufferStorageMultisample != nullptr) {
            glGetIntegerv(GL_MAX_SAMPLES_EXT, &maxSamples);
        }
    }
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    // If the query leaves the value at 0, maxSide is 0 too, which the image reader takes as no
    // limit on the side length.
    Image::maxSide = unsigned(std::max(maxTextureSize, 0));
    // Empties GL's queue of error flags, so that a later glGetError does not report something
    // raised during this set-up.
    while (glGetError() != GL_NO_ERROR) {
    }
    color = Color(1, 1, 1, 1);
}

void OpenGLState::setColor(const Color& newColor)
{
    color = newColor;
}

void OpenGLState::setColor(const Color& newColor, float alpha)
{
    color = Color(newColor, alpha);
}

void OpenGLState::setLineWidth(float width)
{
    glLineWidth(width);
}

void OpenGLState::applyBlendState(const BlendState& state)
{
    if (state.enabled) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    glBlendEquationSeparate(state.equationRGB, state.equationAlpha);
    glBlendFuncSeparate(state.sourceRGB, state.destRGB, state.sourceAlpha, state.destAlpha);
}

void OpenGLState::setBlendFunc(GLenum sourceRGB, GLenum destRGB, GLenum sourceAlpha, GLenum destAlpha)
{
    // The order here is that of BlendState's fields, with both source factors before both
    // destination factors, unlike the parameters, which go source then destination for colour and
    // then for alpha.
    const BlendState state{true, GL_FUNC_ADD, GL_FUNC_ADD, sourceRGB, sourceAlpha, destRGB, destAlpha};
    applyBlendState(state);
    blendStack.back() = state;
}

void OpenGLState::setAlphaBlend()
{
    setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// With alpha 0, GL_SRC_ALPHA scales the source to 0 and GL_ONE_MINUS_SRC_ALPHA scales the
// destination by 1, so the sum is the old pixel. The source alpha factor needs no check: an alpha
// of 0 adds 0 under any factor. Other equations and factors answer false, which merely means the
// draw is carried out.
bool OpenGLState::drawsNothingAt(float alpha) const
{
    const BlendState& blend = blendStack.back();
    const bool keepsDestination = (blend.destRGB == GL_ONE_MINUS_SRC_ALPHA || blend.destRGB == GL_ONE) &&
                                  (blend.destAlpha == GL_ONE_MINUS_SRC_ALPHA || blend.destAlpha == GL_ONE);
    return alpha <= 0.0f && blend.enabled && blend.equationRGB == GL_FUNC_ADD && blend.equationAlpha == GL_FUNC_ADD &&
           (blend.sourceRGB == GL_SRC_ALPHA || blend.sourceRGB == GL_ZERO) && keepsDestination;
}

void OpenGLState::pushBlendState()
{
    blendStack.push_back(blendStack.back());
}

void OpenGLState::popBlendState()
{
    if (blendStack.size() > 1) {
        blendStack.pop_back();
    }
    // Applied even when nothing was popped, so GL matches the top entry again. The bottom entry
    // has blending disabled.
    applyBlendState(blendStack.back());
}

void OpenGLState::bindTextureState(const TextureState& state)
{
    glActiveTexture(GLenum(GL_TEXTURE0 + state.unit));
    glBindTexture(state.target, state.uid);
}

void OpenGLState::setTexture(GLuint uid, bool isAlphaMask, GLenum target, int unit)
{
    textureStack.back() = {target, uid, unit, isAlphaMask};
    bindTextureState(textureStack.back());
}

// Skips the GL calls only when GL's bindings are known and the top entry is already the default
// one. Otherwise the texture is released from the unit and target it was bound to, which is why
// the entry is reset last.
void OpenGLState::unbindTexture()
{
    TextureState& current = textureStack.back();
    const TextureState none{};
    if (boundStateKnown && current.uid == 0 && current.unit == none.unit && current.target == none.target) {
        return;
    }
    glActiveTexture(GLenum(GL_TEXTURE0 + current.unit));
    glBindTexture(current.target, 0);
    current = none;
}

void OpenGLState::pushTextureState()
{
    // The copy equals what is already bound, so GL needs no call until setTexture or a pop.
    textureStack.push_back(textureStack.back());
}

void OpenGLState::popTextureState()
{
    if (textureStack.size() > 1) {
        textureStack.pop_back();
    }
    bindTextureState(textureStack.back());
}

void OpenGLState::setShader(Shader* shader)
{
    shaderStack.back() = shader;
    const GLuint program = shader != nullptr ? shader->getUid() : 0;
    // The stack entry is updated above even when glUseProgram is skipped, since setUniforms and
    // getShader read the shader from there. A null shader stands for program 0.
    if (boundStateKnown && program == boundProgram) {
        return;
    }
    glUseProgram(program);
    boundProgram = program;
    boundStateKnown = true;
}

void OpenGLState::useVertexArrays(bool textureCoordinates)
{
    if (!positionArrayEnabled) {
        glEnableVertexAttribArray(kPositionAttribute);
        positionArrayEnabled = true;
    }
    // Position data is used by every draw and its array is never turned off here; the second array
    // is switched only when the request differs from the recorded state.
    if (textureCoordinates != textureCoordinatesArrayEnabled) {
        if (textureCoordinates) {
            glEnableVertexAttribArray(kTextureCoordinatesAttribute);
        } else {
            glDisableVertexAttribArray(kTextureCoordinatesAttribute);
        }
        textureCoordinatesArrayEnabled = textureCoordinates;
    }
}

// Programs and textures are merely marked unknown, so their next use reaches GL. The two arrays
// are instead forced into a definite state, which keeps their flags true to GL without a query.
void OpenGLState::forgetBoundState()
{
    boundStateKnown = false;
    glEnableVertexAttribArray(kPositionAttribute);
    glDisableVertexAttribArray(kTextureCoordinatesAttribute);
    positionArrayEnabled = true;
    textureCoordinatesArrayEnabled = false;
}

void OpenGLState::useColorShader()
{
    // The order matters after forgetBoundState: setShader marks the bindings as known, so
    // unbinding first makes sure the texture is really released.
    unbindTexture();
    setShader(&colorShader);
}

void OpenGLState::useTextureShader()
{
    setShader(&textureShader);
}

void OpenGLState::useAlphaMaskShader()
{
    setShader(&alphaMaskShader);
}

void OpenGLState::setUniforms()
{
    // glUniform calls act on the program in use, which setShader has kept equal to the top entry.
    // Without a shader there is nothing to upload to.
    const Shader* shader = shaderStack.back();
    if (shader == nullptr) {
        return;
    }
    const MatrixStacks& stacks = matrixStacks();
    const Shader::StateUniforms& at = shader->getStateUniforms();
    // A negative location means the program has no such uniform, so each value is sent only to
    // programs that use it.
    if (at.color >= 0) {
        glUniform4f(at.color, color.r, color.g, color.b, color.a);
    }
    if (at.mvp >= 0) {
        glUniformMatrix4fv(at.mvp, 1, GL_FALSE, glm::value_ptr(stacks.getModelviewProjection()));
    }
    if (at.modelView >= 0) {
        glUniformMatrix4fv(at.modelView, 1, GL_FALSE, glm::value_ptr(stacks.getModelview()));
    }
    if (at.projection >= 0) {
        glUniformMatrix4fv(at.projection, 1, GL_FALSE, glm::value_ptr(stacks.getProjection()));
    }
    const TextureState& texture = textureStack.back();
    if (at.tex >= 0) {
        glUniform1i(at.tex, texture.unit);
    }
    if (at.isAlphaMask >= 0) {
        glUniform1i(at.isAlphaMask, texture.isAlphaMask ? 1 : 0);
    }
}

glm::mat4 OpenGLState::getModelview() const
{
    return matrixStacks().getModelview();
}

glm::mat4 OpenGLState::getProjection() const
{
    return matrixStacks().getProjection();
}

glm::mat4 OpenGLState::getModelviewProjection() const
{
    return matrixStacks().getModelviewProjection();
}

void OpenGLState::pushModelview()
{
    matrixStacks().pushModelview();
}

void OpenGLState::popModelview()
{
    matrixStacks().popModelview();
}

void OpenGLState::pushProjection()
{
    matrixStacks().pushProjection();
}

void OpenGLState::popProjection()
{
    matrixStacks().popProjection();
}

void OpenGLState::translate(float x, float y, float z)
{
    matrixStacks().translate(x, y, z);
}

void OpenGLState::scale(float x, float y, float z)
{
    matrixStacks().scale(x, y, z);
}

void OpenGLState::rotate(float degrees, float x, float y, float z)
{
    matrixStacks().rotate(degrees, x, y, z);
}

void OpenGLState::setOrthoProjection(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    matrixStacks().setOrthoProjection(left, right, bottom, top, nearZ, farZ);
}

void OpenGLState::setViewport(float x, float y, float width, float height)
{
    MatrixStacks& stacks = matrixStacks();
    stacks.setViewport(x, y, width, height);
    const float s = stacks.getScreenScale();
    // The stacks keep the viewport in points and only GL gets pixels: a width of 320 at screen
    // scale 2 is passed as 640.
    glViewport(toPixels(x, s), toPixels(y, s), toPixels(width, s), toPixels(height, s));
}

Rect OpenGLState::getViewport() const
{
    return matrixStacks().getViewport();
}

void OpenGLState::pushViewport()
{
    matrixStacks().pushViewport();
}

void OpenGLState::popViewport()
{
    MatrixStacks& stacks = matrixStacks();
    stacks.popViewport();
    // The matrix stacks do not touch GL, so the restored viewport goes through setViewport again
    // to be scaled and applied.
    setViewport(stacks.getViewport());
}

// Turns the test off and sets operations that change nothing. The stencil's contents stay;
// glClearStencil only chooses the value that later clears write.
void OpenGLState::resetStencil()
{
    glClearStencil(0);
    glDisable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glStencilFunc(GL_ALWAYS, 0, 0);
}

void OpenGLState::disableStencil()
{
    glDisable(GL_STENCIL_TEST);
}

void OpenGLState::startStencilMask(bool clear)
{
    // Sets the clear value to 0 before the glClear calls below.
    resetStencil();
    if (clear && stencilRegion.unknown()) {
        glClear(GL_STENCIL_BUFFER_BIT);
        stencilRegion.cleared();
    } else if (clear && !stencilRegion.clear()) {
        // Only the recorded box is cleared, by way of the scissor, which limits glClear. The
        // caller's scissor box and its enabled flag are read first and put back afterwards, so
        // other drawing is not cut to this box.
        const PixelBox& box = stencilRegion.written();
        GLint scissor[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
        glEnable(GL_SCISSOR_TEST);
        glScissor(box.x, box.y, box.width, box.height);
        glClear(GL_STENCIL_BUFFER_BIT);
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        if (scissored == GL_FALSE) {
            glDisable(GL_SCISSOR_TEST);
        }
        stencilRegion.cleared();
    }
    glEnable(GL_STENCIL_TEST);
    // The test always passes and each covered pixel is replaced by the reference value 1. Colour
    // writes stay off until useStencilMask turns them on, so the two calls must be paired.
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
}

void OpenGLState::addStencilPoints(const std::vector<Point>& points)
{
    // While the region is unknown the next clear covers the whole buffer anyway, so bounds would
    // add nothing.
    if (stencilRegion.unknown()) {
        return;
    }
    const MatrixStacks& stacks = matrixStacks();
    const Rect viewport = stacks.getViewport();
    const float s = stacks.getScreenScale();
    // Converted exactly as in setViewport, so the recorded box lies in the same pixels GL draws
    // to.
    const PixelBox pixels{toPixels(viewport.x, s), toPixels(viewport.y, s), toPixels(viewport.width, s),
                          toPixels(viewport.height, s)};
    stencilRegion.add(pixelBoundsOf(points, getModelviewProjection(), pixels));
}

void OpenGLState::stencilCleared()
{
    // A scissored clear leaves the rest as it was.
    if (glIsEnabled(GL_SCISSOR_TEST) == GL_FALSE) {
        stencilRegion.cleared();
    } else {
        // What remains outside the scissor is not tracked, so the next requested clear has to
        // cover everything.
        stencilRegion.forget();
    }
}

void OpenGLState::forgetStencil()
{
    stencilRegion.forget();
}

void OpenGLState::useStencilMask(bool inverse)
{
    resetStencil();
    glEnable(GL_STENCIL_TEST);
    // Only the lowest bit is compared. A pixel the mask covered holds 1 and passes normally; with
    // inverse the reference is 0, so that pixel fails and the uncovered ones pass.
    glStencilFunc(GL_EQUAL, inverse ? 0 : 1, 1);
    // Masked draws leave the stencil as it is, so the same mask holds for the object and its whole
    // subtree.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

}  // namespace lm
