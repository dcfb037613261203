/*
 * Gives the GL view a pbuffer to draw into through EGL, without a window. All drawables share one
 * display, set up once per process, while each owns its context and surface and destroys them
 * itself. Upload contexts come from a drawable's context and share its textures; a worker thread
 * makes one current, uploads, and calls release before the context is used or destroyed elsewhere.
 */
#include "platform/glview/headless_drawable.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <mutex>

namespace glview {

namespace {

// The process's one EGL display. It stays initialised until the process
// ends: terminating it would pull the contexts from under every other view.
EGLDisplay sharedDisplay(std::string& error)
{
    static std::once_flag once;
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::string failure;
    // Display setup is tried once per process. A failure is remembered too, so later callers get
    // the same message without another attempt.
    std::call_once(once, [] {
        // Mesa's surfaceless platform needs no display server; the default display is the
        // fallback.
        EGLDisplay candidate = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (candidate == EGL_NO_DISPLAY) {
            candidate = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        }
        if (candidate == EGL_NO_DISPLAY || eglInitialize(candidate, nullptr, nullptr) != EGL_TRUE) {
            failure = "no EGL display";
            return;
        }
        display = candidate;
    });
    error = failure;
    return display;
}

const EGLint kContextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};

class HeadlessUploadContext final : public UploadContext {
public:
    HeadlessUploadContext(EGLDisplay display, EGLContext context) : display_(display), context_(context) {}
    ~HeadlessUploadContext() override { eglDestroyContext(display_, context_); }

    bool makeCurrent() override
    {
        // The bound API is a per-thread EGL setting, so a worker thread has to choose OpenGL ES
        // itself.
        eglBindAPI(EGL_OPENGL_ES_API);
        return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
    }
    void release() override
    {
        // Waits until the uploads are complete, so the view's context can use the textures once
        // this returns.
        glFinish();
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglReleaseThread();
    }

private:
    EGLDisplay display_;
    EGLContext context_;
};

}  // namespace

// Plain values without a destructor: create cleans up by hand when it fails part way, and
// HeadlessDrawable's destructor does so afterwards.
struct HeadlessDrawable::Handles {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
};

std::unique_ptr<HeadlessDrawable> HeadlessDrawable::create(int pixelWidth, int pixelHeight, std::string& error)
{
    auto handles = std::make_unique<Handles>();
    handles->display = sharedDisplay(error);
    if (handles->display == EGL_NO_DISPLAY) {
        return nullptr;
    }
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        error = "no OpenGL ES API";
        return nullptr;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig also succeeds when no config matches, so the count is checked as well. The
    // sizes asked for are minimums.
    if (eglChooseConfig(handles->display, configAttributes, &handles->config, 1, &count) != EGL_TRUE || count < 1) {
        error = "no EGL config with RGBA 8, depth 24 and stencil 8";
        return nullptr;
    }
    handles->context = eglCreateContext(handles->display, handles->config, EGL_NO_CONTEXT, kContextAttributes);
    if (handles->context == EGL_NO_CONTEXT) {
        error = "cannot create an OpenGL ES 2 context";
        return nullptr;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, pixelWidth, EGL_HEIGHT, pixelHeight, EGL_NONE};
    handles->surface = eglCreatePbufferSurface(handles->display, handles->config, surfaceAttributes);
    if (handles->surface == EGL_NO_SURFACE) {
        // No HeadlessDrawable exists yet to own the context, so it is destroyed here.
        eglDestroyContext(handles->display, handles->context);
        error = "cannot create a pbuffer surface";
        return nullptr;
    }
    return std::unique_ptr<HeadlessDrawable>(new HeadlessDrawable(std::move(handles), pixelWidth, pixelHeight));
}

HeadlessDrawable::HeadlessDrawable(std::unique_ptr<Handles> handles, int width, int height)
    : handles_(std::move(handles)), width_(width), height_(height)
{
}

HeadlessDrawable::~HeadlessDrawable()
{
    // EGL puts off destroying a context or surface that is still current, so both are let go
    // first.
    if (eglGetCurrentContext() == handles_->context) {
        eglMakeCurrent(handles_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroySurface(handles_->display, handles_->surface);
    eglDestroyContext(handles_->display, handles_->context);
}

bool HeadlessDrawable::makeCurrent()
{
    // Skips the switch when context and surface are both already current, as makeCurrent is called
    // several times within a frame.
    if (eglGetCurrentContext() == handles_->context && eglGetCurrentSurface(EGL_DRAW) == handles_->surface) {
        return true;
    }
    eglBindAPI(EGL_OPENGL_ES_API);
    return eglMakeCurrent(handles_->display, handles_->surface, handles_->surface, handles_->context) == EGL_TRUE;
}

void HeadlessDrawable::present()
{
    glFlush();
}

std::unique_ptr<UploadContext> HeadlessDrawable::createUploadContext()
{
    // Passing the view's context puts the new one in its share group: textures are visible in
    // both, frame buffer objects are not.
    EGLContext shared = eglCreateContext(handles_->display, handles_->config, handles_->context, kContextAttributes);
    if (shared == EGL_NO_CONTEXT) {
        return nullptr;
    }
    return std::make_unique<HeadlessUploadContext>(handles_->display, shared);
}

}  // namespace glview
