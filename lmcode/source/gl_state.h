#pragma once

#include <deque>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <glm/mat4x4.hpp>

#include "lmcode/source/color.h"
#include "lmcode/source/rect.h"
#include "lmcode/source/shader.h"
#include "lmcode/source/stencil_region.h"

namespace lm {

// One texture binding.
struct TextureState {
    GLenum target = GL_TEXTURE_2D;
    GLuint uid = 0;
    int unit = 0;
    // Uploaded as the uniform "isAlphaMask".
    bool isAlphaMask = false;
};

// One blend setting.
struct BlendState {
    bool enabled = false;
    GLenum equationRGB = GL_FUNC_ADD;
    GLenum equationAlpha = GL_FUNC_ADD;
    GLenum sourceRGB = GL_ONE;
    GLenum sourceAlpha = GL_ONE;
    GLenum destRGB = GL_ZERO;
    GLenum destAlpha = GL_ZERO;
};

// Vertex attribute locations of every built-in program: positions, then
// texture coordinates (or normals, for the lit program).
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTextureCoordinatesAttribute = 1;

// The process-wide drawing state: the built-in programs, the current colour
// and the stacks of texture bindings, blend settings and programs. Matrices
// and the viewport live in the matrix stacks (matrix_stacks.h); the state
// forwards to them and applies the viewport to GL. Whoever changes a setting
// pushes before and pops after; every draw re-uploads the uniforms.
//
// Main (GL) thread only; created on first use with a current context and
// never destroyed. Each stack keeps its first entry: an unpaired pop does nothing.
class OpenGLState {
public:
    static OpenGLState& get();
    // Whether get() has created the state.
    static bool exists();

    OpenGLState(const OpenGLState&) = delete;
    OpenGLState& operator=(const OpenGLState&) = delete;

    // Colour and lines.
    void setColor(const Color& color);
    // The colour with its alpha multiplied by `alpha`.
    void setColor(const Color& color, float alpha);
    Color getColor() const { return color; }
    void setLineWidth(float width);

    // Blending.
    void setBlendFunc(GLenum sourceRGB, GLenum destRGB, GLenum sourceAlpha, GLenum destAlpha);
    void setAlphaBlend();
    void pushBlendState();
    void popBlendState();
    BlendState getBlendState() const { return blendStack.back(); }
    // Whether a draw of the built-in programs in a colour of this alpha
    // leaves every pixel as it was: no alpha, under blending that scales the
    // source's colour by its alpha and keeps the destination.
    bool drawsNothingAt(float alpha) const;

    // Textures.
    void setTexture(GLuint uid, bool isAlphaMask, GLenum target = GL_TEXTURE_2D, int unit = 0);
    void unbindTexture();
    void pushTextureState();
    void popTextureState();
    TextureState getTextureState() const { return textureStack.back(); }

    // Programs.
    void setShader(Shader* shader);
    Shader* getShader() const { return shaderStack.back(); }
    void useColorShader();
    void useTextureShader();
    void useAlphaMaskShader();
    // Uploads colour, matrices and texture unit to the current program.
    void setUniforms();

    // The vertex arrays of the next draw: positions always, texture
    // coordinates when asked. Arrays stay enabled between draws.
    void useVertexArrays(bool textureCoordinates);
    // GL calls that would not change what is bound (the same program, no
    // texture again, an array already enabled) are skipped. Whoever changes
    // GL bindings behind this state's back calls this before the next draw;
    // the window does at the start of every frame.
    void forgetBoundState();

    // Matrices, forwarded to the matrix stacks.
    glm::mat4 getModelview() const;
    glm::mat4 getProjection() const;
    glm::mat4 getModelviewProjection() const;
    void pushModelview();
    void popModelview();
    void pushProjection();
    void popProjection();
    void translate(float x, float y, float z);
    void scale(float x, float y, float z);
    void rotate(float degrees, float x, float y, float z);
    void setOrthoProjection(float left, float right, float bottom, float top, float nearZ, float farZ);

    // The viewport in window points; GL gets it times the screen scale, origin
    // and size alike, in whole pixels.
    void setViewport(float x, float y, float width, float height);
    void setViewport(const Rect& viewport) { setViewport(viewport.x, viewport.y, viewport.width, viewport.height); }
    Rect getViewport() const;
    void pushViewport();
    void popViewport();

    // Stencil, for geometry masks.
    void resetStencil();
    void disableStencil();
    // Following draws write 1 into the stencil and no colour. A clear clears
    // only where masks drawn since the last whole clear wrote (the whole
    // buffer while that is not known), which leaves the same stencil.
    void startStencilMask(bool clear);
    // The mask's points about to be drawn into the stencil (current matrices).
    void addStencilPoints(const std::vector<Point>& points);
    // The bound frame buffer's whole stencil was cleared (a camera's clear)...
    void stencilCleared();
    // ... or may hold anything: the window calls this at the start of every
    // frame, a frame buffer when it binds another.
    void forgetStencil();
    // Following draws pass where the stencil is 1 (0 when inverse).
    void useStencilMask(bool inverse);

    // Samples a frame buffer may render with: the driver's maximum when it
    // offers multisampled rendering to textures
    // (GL_EXT_multisampled_render_to_texture), otherwise 0.
    int getMaxSamples() const { return maxSamples; }
    // The extension's entry points; null when it is not offered.
    PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC framebufferTexture2DMultisample = nullptr;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC renderbufferStorageMultisample = nullptr;

    Shader colorShader;
    Shader litShader;
    Shader textureShader;
    Shader textureShader2;
    Shader alphaMaskShader;

private:
    OpenGLState();
    void applyBlendState(const BlendState& state);
    void bindTextureState(const TextureState& state);

    int maxSamples = 0;
    StencilRegion stencilRegion;
    // What GL has bound, as far as this state knows (see forgetBoundState).
    bool boundStateKnown = false;
    GLuint boundProgram = 0;
    bool positionArrayEnabled = false;
    bool textureCoordinatesArrayEnabled = false;
    Color color{1, 1, 1, 1};
    std::deque<TextureState> textureStack;
    std::deque<BlendState> blendStack;
    std::deque<Shader*> shaderStack;
};

}  // namespace lm
