#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/glview/compositor.h"
#include "platform/glview/drawable.h"
#include "platform/glview/pixel_image.h"
#include "platform/glview/touch.h"
#include "platform/glview/upload_context.h"

namespace foundation {
class Timer;
}

namespace glview {

struct GLViewOptions {
    // Size of the view in points; the drawable has points × scale pixels.
    int width = 1024;
    int height = 768;
    float scale = 1.0f;
    // Off screen through EGL (tests, --headless) or in an SDL2 window.
    bool headless = true;
    std::string title = "window";
    double framesPerSecond = 60.0;
    // Off when another reads the window's input (the window host over it).
    bool pollsInput = true;
};

// What the view asks of its owner, once per frame and per input.
struct GLViewDelegate {
    std::function<void()> update = nullptr;
    std::function<void()> draw = nullptr;
    TouchHandler touches = nullptr;
    std::function<void()> closeRequested = nullptr;
    // Asked after update: false when the scene looks as it did in the last
    // drawn frame, which then stays on screen (no draw, no present) unless
    // a new overlay or a screenshot asks for a frame. Unset: every frame
    // draws.
    std::function<bool()> needsDraw = nullptr;
};

// The GL view controller: an OpenGL ES 2 drawable with an 8-bit stencil whose
// frames a repeating timer of the main run loop drives. Each frame polls the
// window's input (touches from the mouse), then, unless paused, makes the
// context current and calls update and draw back to back and presents the
// result. The timer keeps polling input while paused, so the run loop and the
// window stay alive; the delegate's update and draw are not called then, and
// touches are dropped.
class GLViewController {
public:
    // A controller without a drawable when the back-end fails: `isValid` is
    // false, `error` says why, and frames do nothing.
    explicit GLViewController(GLViewOptions options);
    ~GLViewController();
    GLViewController(const GLViewController&) = delete;
    GLViewController& operator=(const GLViewController&) = delete;

    bool isValid() const { return drawable_ != nullptr; }
    const std::string& error() const { return error_; }
    const GLViewOptions& options() const { return options_; }
    int pixelWidth() const;
    int pixelHeight() const;

    void setDelegate(GLViewDelegate delegate) { delegate_ = std::move(delegate); }

    // Starts the frame timer paused; startAnimation lets frames draw. When
    // a running view with an overlay pauses, its delegate's draw is called
    // once more (without update) into a kept buffer, so the last scene can
    // be composed again under new pictures.
    void startAnimation();
    void stopAnimation();
    bool isPaused() const { return paused_; }
    // Seconds of the shared clock since the last drawn frame (0 before the first).
    double timeSinceLastDraw() const;
    long framesDrawn() const { return framesDrawn_; }
    // Running frames that drew nothing, the scene being still.
    long framesSkipped() const { return framesSkipped_; }

    // One frame now, as the timer runs it.
    void frame();

    bool makeCurrent();
    // The drawable's pixels as the last frame left them (top row first).
    // Off screen any time; in a window only from inside draw.
    PixelImage readPixels();
    // Writes the next drawn frame as PNG before it is presented; `done` gets
    // whether the file was written.
    void requestScreenshot(std::string path, std::function<void(bool)> done = {});

    // A picture laid over every frame from now on (the toolkit's views over
    // the GL view): premultiplied ARGB in native byte order, rows from the
    // top, stretched over the drawable. The frames are composed on the GPU
    // from then on; while the view is paused the last frame is composed
    // again with the new picture and presented at once.
    void setOverlay(const std::uint8_t* argb, int width, int height, int stride);
    // The frame as the screen shows it: the last scene (drawn again into
    // the kept buffer when none is kept) with the current overlay composed
    // again, read back (top row first).
    PixelImage composedPixels();
    // Pictures taken so far, and rows of them uploaded to the GPU (only the
    // rows that changed from one picture to the next).
    long overlayUploads() const { return compositor_ ? compositor_->overlayUploads() : 0; }
    long overlayRowsUploaded() const { return compositor_ ? compositor_->overlayRowsUploaded() : 0; }

    // A video drawn into every frame between the scene and the overlay. At
    // each frame tick, paused or running, `refresh` is called with the
    // view's context current to bring the plane up to date (upload a new
    // picture into its texture, move it) and says whether that changed what
    // shows: a running frame then draws, a paused view composes the kept
    // scene with the video and the overlay again and presents at once. The
    // refresh never shows or removes a video itself.
    // One video at a time: `owner` names whose it is, and showing another's
    // replaces it.
    using VideoRefresh = std::function<bool(VideoPlane&)>;
    void showVideo(const void* owner, VideoRefresh refresh);
    // Stops the owner's video and deletes its texture, with the view's
    // context made current for it (whichever context the caller's thread has
    // current); another owner's video stays.
    void removeVideo(const void* owner);
    bool showsVideo() const { return videoRefresh_ != nullptr; }
    // The video's texture (0 when none is shown), for tests.
    unsigned videoTexture() const { return compositor_ && compositor_->hasVideoPlane() ? compositor_->videoPlane().texture() : 0; }

    // A new context in the share group of the view's, for a worker thread.
    std::unique_ptr<UploadContext> createUploadContext();

private:
    void ensureTimer();
    Compositor& compositor();
    // Runs the video's refresh (context current); whether it changed anything.
    bool refreshVideo();
    // Composes the kept scene (kept now when none is) with the video and the
    // overlay, and presents.
    void presentComposed();
    // The same, while paused and outside a frame.
    void recomposePaused();
    // Draws the scene into the compositor's kept buffer.
    void keepScene();
    // Whether this running frame, its update done, must draw and present.
    bool frameNeedsDrawing() const;

    GLViewOptions options_;
    std::string error_;
    std::unique_ptr<Drawable> drawable_;
    std::unique_ptr<Compositor> compositor_;
    GLViewDelegate delegate_;
    VideoRefresh videoRefresh_;
    const void* videoOwner_ = nullptr;
    std::shared_ptr<foundation::Timer> timer_;
    bool paused_ = true;
    bool inFrame_ = false;
    double lastDrawTime_ = -1;
    long framesDrawn_ = 0;
    long framesSkipped_ = 0;
    std::string screenshotPath_;
    std::function<void(bool)> screenshotDone_;
};

}  // namespace glview
