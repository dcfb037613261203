/*
 * Puts the final picture together in framebuffer 0 from up to three layers: the scene, a video
 * plane and an overlay picture. The scene is drawn between beginScene or beginKeptScene and
 * endScene, either straight into framebuffer 0 or into a texture kept for later frames; compose
 * then draws the kept scene, the video and the overlay, in that order. setOverlay and
 * removeVideoPlane record that something changed, and compose clears that record. Apart from the
 * calls that begin or end a scene, the code takes care to put back the bindings the framework
 * relies on.
 */
#include "platform/glview/compositor.h"

#include "platform/glview/gl_objects.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <vector>

namespace glview {

namespace {

// The texture coordinate is derived from the position: -1 becomes 0 and 1 becomes 1. A quad over
// part of the drawable thus shows the matching part of the texture, not the whole texture shrunk
// into it.
const char* const kVertexSource = R"(
attribute vec2 position;
varying vec2 coordinate;
void main() {
    coordinate = position * 0.5 + 0.5;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

// The kept scene, copied as it is.
const char* const kFragmentSource = R"(
precision mediump float;
uniform sampler2D picture;
varying vec2 coordinate;
void main() {
    gl_FragColor = texture2D(picture, coordinate);
}
)";

// The GL state compose touches, put back as it was (the framework draws
// with its own cached state).
class SavedState {
public:
    // The active unit is read before switching to unit 0, because the texture binding belongs to a
    // unit and unit 0 is the one compose draws with.
    SavedState()
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blend_[0]);
        glGetIntegerv(GL_BLEND_DST_RGB, &blend_[1]);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blend_[2]);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blend_[3]);
        glGetBooleanv(GL_COLOR_WRITEMASK, colorMask_);
        for (unsigned i = 0; i < kCapabilities; ++i) enabled_[i] = glIsEnabled(capability(i));
        for (GLuint index = 0; index < kAttributes; ++index) {
            Attribute& attribute = attributes_[index];
            glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &attribute.enabled);
            glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &attribute.size);
            glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &attribute.type);
            glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &attribute.normalized);
            glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &attribute.stride);
            glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &attribute.buffer);
            glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &attribute.pointer);
        }
    }
    ~SavedState()
    {
        for (GLuint index = 0; index < kAttributes; ++index) {
            const Attribute& attribute = attributes_[index];
            // glVertexAttribPointer records whichever buffer is bound at the time of the call, so
            // each attribute's own buffer is bound first. The general array buffer binding can
            // only be restored after this loop.
            glBindBuffer(GL_ARRAY_BUFFER, GLuint(attribute.buffer));
            glVertexAttribPointer(index, attribute.size, GLenum(attribute.type), GLboolean(attribute.normalized),
                                  attribute.stride, attribute.pointer);
            if (attribute.enabled) glEnableVertexAttribArray(index);
            else glDisableVertexAttribArray(index);
        }
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer_));
        for (unsigned i = 0; i < kCapabilities; ++i) {
            if (enabled_[i]) glEnable(capability(i));
            else glDisable(capability(i));
        }
        glColorMask(colorMask_[0], colorMask_[1], colorMask_[2], colorMask_[3]);
        glBlendFuncSeparate(GLenum(blend_[0]), GLenum(blend_[1]), GLenum(blend_[2]), GLenum(blend_[3]));
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer_));
        // The saved texture belongs to unit 0, so it is bound while that unit is still active;
        // only then does the saved unit become active again.
        glBindTexture(GL_TEXTURE_2D, GLuint(texture_));
        glActiveTexture(GLenum(activeTexture_));
        glUseProgram(GLuint(program_));
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    static constexpr unsigned kCapabilities = 5;
    // The vertex attributes the picture's and the video's quads use.
    static constexpr GLuint kAttributes = 2;
    // Saving and restoring both go through this one list, so an index means the same capability in
    // each.
    static GLenum capability(unsigned i)
    {
        constexpr GLenum kList[kCapabilities] = {GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_CULL_FACE};
        return kList[i];
    }
    struct Attribute {
        // All are GLint because glGetVertexAttribiv writes that type; the destructor casts them
        // back to what the setters take.
        GLint enabled = 0, size = 4, type = GL_FLOAT, normalized = 0, stride = 0, buffer = 0;
        void* pointer = nullptr;
    };
    GLint program_ = 0, activeTexture_ = GL_TEXTURE0, texture_ = 0, arrayBuffer_ = 0, framebuffer_ = 0;
    GLint viewport_[4] = {};
    GLint blend_[4] = {};
    GLboolean colorMask_[4] = {};
    GLboolean enabled_[kCapabilities] = {};
    Attribute attributes_[kAttributes];
};

}  // namespace

// Needs a current GL context, as does the destructor. The texture binding is put back because
// creating the overlay texture may change it.
Compositor::Compositor()
{
    program_ = linkProgram(kVertexSource, kFragmentSource, {"position"});
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    overlayTexture_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
}

Compositor::~Compositor()
{
    releaseScene();
    video_.reset();
    glDeleteTextures(1, &overlayTexture_);
    glDeleteProgram(program_);
}

// Setting the names and the size to zero makes a second call harmless and keeps beginKeptScene
// from reusing deleted objects. Clearing sceneKept_ keeps compose from drawing the deleted
// texture.
void Compositor::releaseScene()
{
    if (sceneFramebuffer_ != 0) glDeleteFramebuffers(1, &sceneFramebuffer_);
    if (sceneTexture_ != 0) glDeleteTextures(1, &sceneTexture_);
    if (sceneDepthStencil_ != 0) glDeleteRenderbuffers(1, &sceneDepthStencil_);
    sceneFramebuffer_ = sceneTexture_ = sceneDepthStencil_ = 0;
    sceneWidth_ = sceneHeight_ = 0;
    sceneKept_ = false;
}

// Replaces any earlier scene buffers with new ones of the given size. On success the new
// framebuffer stays bound; on failure framebuffer 0 is bound and everything made here is deleted
// again.
bool Compositor::makeSceneFramebuffer(int width, int height)
{
    releaseScene();
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    sceneTexture_ = makeTexture();
    // The null pointer reserves storage without filling it; the scene drawn later supplies the
    // pixels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    glGenRenderbuffers(1, &sceneDepthStencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepthStencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glGenFramebuffers(1, &sceneFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture_, 0);
    // One packed renderbuffer holds both depth and stencil, so it is attached at both points.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepthStencil_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepthStencil_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        releaseScene();
        // Remembers the failure, so beginKeptScene returns false at once on later frames instead
        // of building and deleting the buffers each time.
        sceneUnavailable_ = true;
        return false;
    }
    sceneWidth_ = width;
    sceneHeight_ = height;
    return true;
}

void Compositor::beginScene(int width, int height)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // The scene goes straight to framebuffer 0 this time; without this line compose would draw an
    // older kept scene over it. The buffers themselves remain for a later kept scene of the same
    // size.
    sceneKept_ = false;
}

// When this returns false no kept scene is in use, and the caller has to draw with beginScene
// instead.
bool Compositor::beginKeptScene(int width, int height)
{
    if (sceneUnavailable_) return false;
    // The buffers are reused while the size stays the same; a change in either dimension rebuilds
    // them.
    const bool current = sceneFramebuffer_ != 0 && width == sceneWidth_ && height == sceneHeight_;
    if (!current && !makeSceneFramebuffer(width, height)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    glViewport(0, 0, width, height);
    sceneKept_ = true;
    return true;
}

void Compositor::endScene() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

// Created on first use. The reference is valid until removeVideoPlane or the destructor runs.
VideoPlane& Compositor::videoPlane()
{
    if (!video_) video_ = std::make_unique<VideoPlane>();
    return *video_;
}

void Compositor::removeVideoPlane()
{
    if (!video_) return;
    // A plane without a placement was not being drawn, so removing it changes nothing on screen.
    // The old flag is kept in the expression so that an earlier change is not lost.
    changedSinceCompose_ = changedSinceCompose_ || video_->placement().has_value();
    video_.reset();
}

void Compositor::setOverlay(const std::uint8_t* argb, int width, int height, int stride)
{
    if (argb == nullptr || width <= 0 || height <= 0) {
        clearOverlay();
        return;
    }
    // GL is given the rows held by picture_, never the caller's memory, so argb and its stride
    // matter only during this call. An empty result means the texture is already up to date.
    const std::vector<RowRun> changed = picture_.take(argb, width, height, stride);
    // Counts calls that bring a picture, including those that find no changed row.
    ++uploads_;
    if (changed.empty()) return;
    changedSinceCompose_ = true;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, overlayTexture_);
    // Rows of four-byte pixels are multiples of four bytes, so this alignment adds no padding; the
    // setting is global and may have been left at another value.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A texture of another size needs new storage, so the whole picture is sent, whatever rows
    // changed.
    if (width != textureWidth_ || height != textureHeight_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture_.row(0));
        textureWidth_ = width;
        textureHeight_ = height;
        rowsUploaded_ += height;
    } else {
        for (const RowRun& run : changed) {
            // The end of a run is exclusive: rows 10 to 14 send four rows, starting at row 10.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, run.first, width, run.end - run.first, GL_RGBA, GL_UNSIGNED_BYTE,
                            picture_.row(run.first));
            rowsUploaded_ += run.end - run.first;
        }
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
}

void Compositor::drawQuad(unsigned texture, float left, float top, float right, float bottom)
{
    // Edges as fractions of the drawable, from its top-left corner.
    const float x0 = 2 * left - 1, x1 = 2 * right - 1;
    // The vertical axis is flipped, as GL counts upwards: top 0.25 becomes 0.5 and bottom 1
    // becomes -1, while left 0.25 becomes -0.5.
    const float upper = 1 - 2 * top, lower = 1 - 2 * bottom;
    const float quad[] = {x0, lower, x1, lower, x0, upper, x1, upper};
    glBindTexture(GL_TEXTURE_2D, texture);
    glDisable(GL_BLEND);
    // The vertices are read from this local array, which works only while no array buffer is
    // bound; compose sees to that. The draw call below reads them before the array goes out of
    // scope.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void Compositor::compose(int width, int height)
{
    // Cleared before the early return too, since a frame with no layers to add is also up to date.
    changedSinceCompose_ = false;
    const bool overlay = !picture_.empty();
    const bool video = video_ && video_->placement();
    // The scene is already in framebuffer 0 and nothing lies over it, so the cost of saving and
    // restoring state is avoided.
    if (!sceneKept_ && !overlay && !video) return;
    // Must come before the first GL change below; its destructor restores the state on both ways
    // out, with or without an overlay.
    SavedState saved;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    for (GLenum capability : {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_CULL_FACE}) glDisable(capability);
    // A channel masked off by the framework would otherwise keep its old contents.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    // The kept scene (GL's rows, as the frame buffer has them) only where an
    // opaque video does not cover it.
    if (sceneKept_) {
        for (const PlaneRect& part : outside({0, 0, 1, 1}, video ? video_->opaqueArea() : PlaneRect{}))
            drawQuad(sceneTexture_, part.left, part.top, part.right, part.bottom);
    }
    if (video) {
        video_->draw();
        // The video's quad may leave attribute 1 enabled and another program in use, so both are
        // reset before the overlay is drawn.
        glDisableVertexAttribArray(1);
        glUseProgram(program_);
    }
    if (!overlay) return;
    // A picture of the drawable's size is sampled at its texel centres:
    // nearest sampling gives the same pixels at less cost.
    const GLint filter = picture_.width() == width && picture_.height() == height ? GL_NEAREST : GL_LINEAR;
    glBindTexture(GL_TEXTURE_2D, overlayTexture_);
    // Filters belong to the texture and outlast this call, so they are set on every frame. A 960
    // by 540 picture on a 1920 by 1080 drawable is stretched with linear filtering; at equal size
    // nearest is used.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    overlayDrawing_.draw(picture_, overlayTexture_, filter == GL_LINEAR);
}

}  // namespace glview
