#pragma once

#include <memory>
#include <vector>

#include <GLES2/gl2.h>

#include "lmcode/source/object_modifier.h"
#include "lmcode/source/texture.h"

namespace lm {

class Camera2D;

// Settings of a frame buffer.
struct FBOConfig {
    int numColorBuffers = 1;
    // Wanted samples, cut to the GL state's getMaxSamples when the frame
    // buffer is made: 0 (drawing without) where the driver offers none.
    // With samples, the depth and stencil are a multisampled render buffer
    // (no depth-stencil texture).
    int numMultisamples = 0;
    TextureConfig textureConfig{GL_RGBA};
    bool hasDepthStencil = false;
};

// A modifier that redirects the drawing of its object and subtree into
// off-screen colour textures of width × height pixels, with a camera of its
// own: one unit one pixel, y downward, cleared to transparent.
//
// Every step leaves the frame buffer that was bound before it bound again,
// so frame buffers nest. A set-up that fails (a GL error or an incomplete
// frame buffer) prints why and keeps nothing: isValid() is false and the
// modifier then does nothing.
class FBO : public ObjectModifier {
public:
    FBO(unsigned pixelWidth, unsigned pixelHeight, const FBOConfig& fboConfig = FBOConfig());
    ~FBO() override;

    ObjectModifier* copy() const override;
    void doSetUp(Object& object) override;
    void doSetDown(Object* object) override;

    // Creates the GL objects; false when that failed (nothing is kept then).
    bool setup();
    // Releases the GL objects.
    void cleanup();
    bool isValid() const { return !framebuffers.empty(); }

    // A new texture holding a copy of colour buffer index, owned by the
    // caller; null for an index the frame buffer does not have.
    Texture* copyColorTexture(int index);

    unsigned getWidth() const { return width; }
    unsigned getHeight() const { return height; }
    const FBOConfig& getConfig() const { return config; }
    Texture* getColorTexture(int index) const;
    Texture* getDepthStencilTexture() const { return depthStencilTexture.get(); }
    Camera2D* getCamera() const { return camera.get(); }

private:
    unsigned width;
    unsigned height;
    FBOConfig config;
    std::vector<GLuint> framebuffers;
    std::vector<std::unique_ptr<Texture>> colorTextures;
    std::unique_ptr<Texture> depthStencilTexture;
    GLuint depthStencilRenderbuffer = 0;
    std::unique_ptr<Camera2D> camera;
    // The frame buffer bound when doSetUp ran, bound again by doSetDown.
    GLint outerFramebuffer = 0;
};

}  // namespace lm
