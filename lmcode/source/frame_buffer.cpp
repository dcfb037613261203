/*
 * Sends what is drawn between doSetUp and doSetDown into textures. The setup method creates the
 * frame buffer, attaches its buffers and then checks completeness; a failure on the way runs
 * cleanup, so a non-empty framebuffers list doubles as the validity flag. doSetUp records the
 * outer binding and pushes texture and viewport state, and doSetDown undoes this, so the two must
 * come in pairs. The methods setup, cleanup and copyColorTexture handle the outer binding
 * themselves and can run in the middle of other drawing.
 */
#include "lmcode/source/frame_buffer.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstdio>

#include "lmcode/source/camera.h"
#include "lmcode/source/gl_state.h"
#include "lmcode/source/window.h"

namespace lm {

namespace {

GLint boundFramebuffer()
{
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound;
}

// Prints a pending GL error; true when there was one.
bool reportedError()
{
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR) {
        return false;
    }
    std::printf("x%06x\n", error);
    return true;
}

void clearErrors()
{
    while (glGetError() != GL_NO_ERROR) {
    }
}

}  // namespace

FBO::FBO(unsigned pixelWidth, unsigned pixelHeight, const FBOConfig& fboConfig)
    : width(pixelWidth), height(pixelHeight), config(fboConfig), camera(std::make_unique<Camera2D>())
{
    camera->setFixedSize(true, Point(float(width), float(height), 0));
    setup();
}

FBO::~FBO()
{
    if (isValid()) {
        cleanup();
    }
}

// The copy gets GL objects of its own through the constructor, with the sample count already
// clamped here; the pixels drawn so far are not carried over. Its default camera is then replaced
// by a copy of this one.
ObjectModifier* FBO::copy() const
{
    auto* fbo = new FBO(width, height, config);
    fbo->enabled = enabled;
    fbo->camera.reset(static_cast<Camera2D*>(camera->copy()));
    return fbo;
}

bool FBO::setup()
{
    // Samples where the driver offers them, none (plainly, no error) where not.
    config.numMultisamples = std::clamp(config.numMultisamples, 0, OpenGLState::get().getMaxSamples());
    const int samples = config.numMultisamples;
    // An error left by earlier GL calls would otherwise be picked up by reportedError and fail
    // this set-up.
    clearErrors();

    const GLint outer = boundFramebuffer();
    // cleanup finds the new frame buffer bound, deletes it and falls back to 0, so the outer one
    // has to be bound again afterwards. Callers pop the texture state first, which keeps the push
    // below balanced on each way out.
    const auto fail = [&] {
        cleanup();
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(outer));
        return false;
    };
    OpenGLState& state = OpenGLState::get();
    state.pushTextureState();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    // Listed at once, so that cleanup deletes it if a later step fails.
    framebuffers.push_back(framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (reportedError()) {
        state.popTextureState();
        return fail();
    }
    colorTextures.clear();
    for (int i = 0; i < config.numColorBuffers; ++i) {
        colorTextures.push_back(std::make_unique<Texture>(width, height, nullptr, config.textureConfig));
        const GLenum attachment = GLenum(GL_COLOR_ATTACHMENT0 + i);
        const GLuint uid = colorTextures.back()->getUid();
        if (samples > 0) {
            // Drawn with samples, resolved into the texture whenever it is read.
            state.framebufferTexture2DMultisample(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, uid, 0, samples);
        } else {
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, uid, 0);
        }
        if (reportedError()) {
            state.popTextureState();
            return fail();
        }
    }
    // Attachments of one frame buffer need matching sample counts, so depth and stencil use the
    // same count as the colour textures. One packed buffer serves both attachment points.
    if (config.hasDepthStencil && samples > 0) {
        glGenRenderbuffers(1, &depthStencilRenderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencilRenderbuffer);
        state.renderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8_OES, GLsizei(width),
                                             GLsizei(height));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencilRenderbuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencilRenderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        if (reportedError()) {
            state.popTextureState();
            return fail();
        }
    } else if (config.hasDepthStencil) {
        TextureConfig depthConfig(GL_DEPTH_STENCIL_OES);
        depthConfig.internalFormat = GL_DEPTH_STENCIL_OES;
        depthConfig.type = GL_UNSIGNED_INT_24_8_OES;
        depthStencilTexture = std::make_unique<Texture>(width, height, nullptr, depthConfig);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthStencilTexture->getUid(), 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthStencilTexture->getUid(), 0);
        if (reportedError()) {
            state.popTextureState();
            return fail();
        }
    }
    // Attachments that do not fit together need not raise a GL error, so the status is asked as
    // well, while the new frame buffer is still bound.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    state.popTextureState();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        std::printf("Failed to make complete framebuffer object %x", status);
        return fail();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(outer));
    return true;
}

void FBO::cleanup()
{
    const GLint outer = boundFramebuffer();
    colorTextures.clear();
    depthStencilTexture.reset();
    if (depthStencilRenderbuffer != 0) {
        glDeleteRenderbuffers(1, &depthStencilRenderbuffer);
        depthStencilRenderbuffer = 0;
    }
    // Worked out before the list is cleared: binding a deleted name again would make GL ES create
    // a new, empty frame buffer under it.
    bool unbound = false;
    for (GLuint framebuffer : framebuffers) {
        unbound = unbound || GLint(framebuffer) == outer;
    }
    if (!framebuffers.empty()) {
        glDeleteFramebuffers(GLsizei(framebuffers.size()), framebuffers.data());
    }
    framebuffers.clear();
    // Deleting the bound frame buffer falls back to 0; any other stays bound.
    glBindFramebuffer(GL_FRAMEBUFFER, unbound ? 0 : GLuint(outer));
}

Texture* FBO::getColorTexture(int index) const
{
    // After a failed set-up the list is empty and each index gives null; copyColorTexture relies
    // on this before it takes framebuffers.front().
    if (index < 0 || index >= int(colorTextures.size())) {
        return nullptr;
    }
    return colorTextures[std::size_t(index)].get();
}

void FBO::doSetUp(Object& object)
{
    if (!isValid()) {
        return;
    }
    OpenGLState& state = OpenGLState::get();
    const float s = getScale();
    // There is one field for this, so the same FBO must be set down before it is set up again;
    // different ones may nest.
    outerFramebuffer = boundFramebuffer();
    state.pushTextureState();
    state.pushViewport();
    // Pixels are divided by the screen scale here: a width of 512 at scale 2 is passed as 256.
    state.setViewport(0, 0, float(width) / s, float(height) / s);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers.front());
    state.forgetStencil();
    // The camera comes last, when its target and viewport are in place.
    if (camera->enabled) {
        camera->doSetUp(object);
    }
}

// The camera finishes while this frame buffer is still bound; then the outer binding and the
// pushed states return. isValid() and camera->enabled are tested again here, so neither may change
// between the two calls.
void FBO::doSetDown(Object* object)
{
    if (!isValid()) {
        return;
    }
    if (camera->enabled) {
        camera->doSetDown(object);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(outerFramebuffer));
    OpenGLState& state = OpenGLState::get();
    state.forgetStencil();
    state.popTextureState();
    state.popViewport();
}

Texture* FBO::copyColorTexture(int index)
{
    const Texture* source = getColorTexture(index);
    if (source == nullptr) {
        return nullptr;
    }
    auto* copy = new Texture(width, height, nullptr, source->getConfig());
    OpenGLState& state = OpenGLState::get();
    const GLint outer = boundFramebuffer();
    state.pushTextureState();
    // glCopyTexSubImage2D reads from the bound frame buffer and writes to the bound texture, so
    // both are bound first and both put back afterwards.
    state.setTexture(copy->getUid(), copy->isAlphaMask());
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffers.front());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, GLsizei(width), GLsizei(height));
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(outer));
    state.popTextureState();
    return copy;
}

}  // namespace lm
