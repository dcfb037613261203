/*
 * Runs the frames of a GL view on one repeating timer and keeps a paused view's picture current. A
 * tick polls input; a paused view then composes its kept scene again if its video changed, while a
 * running one goes through update, video refresh, draw, compose and present, or stops after the
 * refresh when nothing changed. The compositor is made at the first overlay or video refresh;
 * until then the scene goes straight to the drawable. Overlay changes made inside a frame do not
 * present by themselves.
 */
#include "platform/glview/gl_view_controller.h"

#include <GLES2/gl2.h>

#include "platform/foundation/clock.h"
#include "platform/foundation/timer.h"
#include "platform/glview/headless_drawable.h"
#include "platform/glview/window_drawable.h"

namespace glview {

GLViewController::GLViewController(GLViewOptions options) : options_(std::move(options))
{
    // The conversion drops fractions: 333 points at scale 1.5 give 499 pixels, not 500.
    const int pixelWidth = int(float(options_.width) * options_.scale);
    const int pixelHeight = int(float(options_.height) * options_.scale);
    if (options_.headless) {
        drawable_ = HeadlessDrawable::create(pixelWidth, pixelHeight, error_);
    } else {
        drawable_ = WindowDrawable::create(options_.title, pixelWidth, pixelHeight, options_.scale, error_);
    }
    if (drawable_ && !drawable_->makeCurrent()) {
        error_ = "cannot make the OpenGL ES context current";
    }
}

GLViewController::~GLViewController()
{
    if (timer_) {
        timer_->invalidate();
    }
    // The compositor deletes GL objects, so the view's own context must be current before it goes.
    if (compositor_ && makeCurrent()) {
        compositor_.reset();
    }
}

int GLViewController::pixelWidth() const
{
    return drawable_ ? drawable_->pixelWidth() : 0;
}

int GLViewController::pixelHeight() const
{
    return drawable_ ? drawable_->pixelHeight() : 0;
}

void GLViewController::ensureTimer()
{
    if (timer_ && timer_->isValid()) {
        return;
    }
    // A rate of zero or below falls back to 60 frames per second; 30 gives a tick about every
    // 0.033 s.
    const double interval = options_.framesPerSecond > 0 ? 1.0 / options_.framesPerSecond : 1.0 / 60.0;
    // The controller invalidates the timer when it goes away, so the block
    // never outlives it.
    timer_ = foundation::Timer::scheduled(interval, true, [this](foundation::Timer&) { frame(); });
}

void GLViewController::startAnimation()
{
    ensureTimer();
    paused_ = false;
}

void GLViewController::stopAnimation()
{
    ensureTimer();
    const bool wasRunning = !paused_;
    paused_ = true;
    // Inside a frame the scene may be half drawn, so frame() itself keeps it once that frame is
    // over.
    if (wasRunning && !inFrame_) keepScene();
}

void GLViewController::keepScene()
{
    // Without a compositor there is nothing to lay over the scene again, and before the first
    // drawn frame there is no scene to repeat.
    if (!compositor_ || !delegate_.draw || framesDrawn_ == 0 || !makeCurrent()) return;
    if (compositor_->beginKeptScene(drawable_->pixelWidth(), drawable_->pixelHeight())) {
        delegate_.draw();
        compositor_->endScene();
    }
}

double GLViewController::timeSinceLastDraw() const
{
    return lastDrawTime_ < 0 ? 0.0 : foundation::sharedClock().now() - lastDrawTime_;
}

bool GLViewController::frameNeedsDrawing() const
{
    // These cases draw without asking the delegate: the first frame, a delegate with no needsDraw,
    // and a waiting screenshot, which needs fresh pixels.
    if (framesDrawn_ == 0 || !delegate_.needsDraw || !screenshotPath_.empty()) {
        return true;
    }
    if (compositor_ && compositor_->changedSinceCompose()) {
        return true;
    }
    return delegate_.needsDraw();
}

void GLViewController::frame()
{
    // A callback that calls frame() again returns here, so frames never nest.
    if (!drawable_ || inFrame_) {
        return;
    }
    inFrame_ = true;
    Drawable::Input input;
    input.touches = [this](TouchPhase phase, const std::vector<Touch>& touches) {
        if (!paused_ && delegate_.touches) {
            delegate_.touches(phase, touches);
        }
    };
    input.closeRequested = [this] {
        if (delegate_.closeRequested) {
            delegate_.closeRequested();
        }
    };
    if (options_.pollsInput) {
        drawable_->pollInput(input);
    }
    if (paused_ && refreshVideo()) {
        presentComposed();
    }
    // paused_ is read again because the input handlers above may have paused or started the view.
    if (!paused_ && drawable_->makeCurrent()) {
        if (delegate_.update) {
            delegate_.update();
        }
        // The result is not needed here: a change sets the compositor's flag, which
        // frameNeedsDrawing reads next. The refresh therefore has to come before that check.
        refreshVideo();
        if (!frameNeedsDrawing()) {
            ++framesSkipped_;
            inFrame_ = false;
            if (paused_) {
                keepScene();
            }
            return;
        }
        if (compositor_) {
            compositor_->beginScene(drawable_->pixelWidth(), drawable_->pixelHeight());
        }
        if (delegate_.draw) {
            delegate_.draw();
        }
        if (compositor_) {
            compositor_->compose(drawable_->pixelWidth(), drawable_->pixelHeight());
        }
        if (!screenshotPath_.empty()) {
            // Pixels are read before present, since a window's back buffer may be undefined after
            // a swap.
            const bool written = readPixels().writePng(screenshotPath_);
            screenshotPath_.clear();
            // Path and handler are cleared before the call, so `done` can request another
            // screenshot for the next drawn frame.
            auto done = std::move(screenshotDone_);
            screenshotDone_ = nullptr;
            if (done) {
                done(written);
            }
        }
        drawable_->present();
        lastDrawTime_ = foundation::sharedClock().now();
        ++framesDrawn_;
        inFrame_ = false;
        // Paused from inside this frame: its scene is kept now.
        if (paused_) {
            keepScene();
        }
    }
    inFrame_ = false;
}

bool GLViewController::makeCurrent()
{
    return drawable_ && drawable_->makeCurrent();
}

PixelImage GLViewController::readPixels()
{
    if (!makeCurrent()) {
        return {};
    }
    // The caller's frame buffer is put back afterwards, so reading from inside a draw into the
    // kept buffer does not redirect the rest of that draw.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    PixelImage image = readFramebufferPixels(0, 0, drawable_->pixelWidth(), drawable_->pixelHeight());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    return image;
}

Compositor& GLViewController::compositor()
{
    if (!compositor_) {
        compositor_ = std::make_unique<Compositor>();
    }
    return *compositor_;
}

void GLViewController::presentComposed()
{
    if (compositor_ && !compositor_->hasScene()) {
        keepScene();
    }
    // Asked again because keepScene can fail; then nothing is presented and the screen stays as it
    // was.
    if (compositor_ && compositor_->hasScene() && makeCurrent()) {
        compositor_->compose(drawable_->pixelWidth(), drawable_->pixelHeight());
        drawable_->present();
    }
}

void GLViewController::recomposePaused()
{
    if (paused_ && !inFrame_) {
        presentComposed();
    }
}

void GLViewController::setOverlay(const std::uint8_t* argb, int width, int height, int stride)
{
    if (!makeCurrent()) {
        return;
    }
    compositor().setOverlay(argb, width, height, stride);
    recomposePaused();
}

void GLViewController::showVideo(const void* owner, VideoRefresh refresh)
{
    // A new owner starts with a fresh plane, while the same owner keeps its plane and texture and
    // only swaps the refresh.
    if (videoOwner_ != owner) {
        removeVideo(videoOwner_);
    }
    videoOwner_ = owner;
    videoRefresh_ = std::move(refresh);
}

void GLViewController::removeVideo(const void* owner)
{
    if (owner != videoOwner_) {
        return;
    }
    // Cleared before the early return below, so the refresh is never called again even when there
    // is no plane to delete or the context cannot be made current.
    videoRefresh_ = nullptr;
    videoOwner_ = nullptr;
    if (!compositor_ || !compositor_->hasVideoPlane() || !makeCurrent()) {
        return;
    }
    compositor_->removeVideoPlane();
    recomposePaused();
}

bool GLViewController::refreshVideo()
{
    if (!videoRefresh_ || !makeCurrent()) {
        return false;
    }
    const bool changed = videoRefresh_(compositor().videoPlane());
    if (changed && compositor_) {
        compositor_->videoChanged();
    }
    return changed;
}

PixelImage GLViewController::composedPixels()
{
    // Inside a frame nothing is composed; the pixels are read as they stand at that moment.
    if (compositor_ && !inFrame_ && makeCurrent()) {
        if (!compositor_->hasScene()) keepScene();
        compositor_->compose(drawable_->pixelWidth(), drawable_->pixelHeight());
    }
    return readPixels();
}

void GLViewController::requestScreenshot(std::string path, std::function<void(bool)> done)
{
    screenshotPath_ = std::move(path);
    screenshotDone_ = std::move(done);
}

std::unique_ptr<UploadContext> GLViewController::createUploadContext()
{
    return drawable_ ? drawable_->createUploadContext() : nullptr;
}

}  // namespace glview
